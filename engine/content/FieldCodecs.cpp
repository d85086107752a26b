/*
 * Turns single JSON values into the numbers, colours and keys that fields hold. Each Read function
 * either fills its output and returns true, or reports at the reader's current path and returns
 * false, so outputs count only after true. ReadColor builds on ReadFloats, and that on ReadNumber,
 * which lets a bad element be reported under its own index. References to objects are not resolved
 * here but queued on the reader.
 */
#include "engine/content/FieldCodecs.h"

#include "engine/content/TypeBuilder.h"

#include <cctype>

namespace Engine::detail {

std::string NumberText(double v) {
    // Whole values print without a fraction, 3.0 as "3", and the bound keeps the cast within long
    // long. Others use the JSON writer, which gives "0.1" where to_string would give "0.100000".
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    return Json(v).dump();
}

bool ReadNumber(const Json& value, ContentReader& reader, double& out) {
    if (!value.is_number()) {
        reader.Expected("a number", value);
        return false;
    }
    out = value.get<double>();
    return true;
}

bool ReadInt(const Json& value, ContentReader& reader, int& out) {
    // A double holds every int exactly, so these bounds compare without rounding.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // Unsigned values need their own test: 18446744073709551615 read as int64_t would turn
        // into -1 and pass the range check.
        if (value.is_number_unsigned() ? value.get<uint64_t>() > static_cast<uint64_t>(hi)
                                       : value.get<int64_t>() < static_cast<int64_t>(lo) ||
                                             value.get<int64_t>() > static_cast<int64_t>(hi)) {
            reader.Error("expected an integer that fits an int, got " + value.dump());
            return false;
        }
        out = static_cast<int>(value.get<int64_t>());
        return true;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // Accepts 3.0 as 3 and refuses 3.5 and 1e10. The range is tested before the cast, which is
        // undefined for a value that does not fit.
        if (d == std::floor(d) && d >= lo && d <= hi) {
            out = static_cast<int>(d);
            return true;
        }
        reader.Error("expected an integer, got " + value.dump());
        return false;
    }
    reader.Expected("an integer", value);
    return false;
}

// out must have room for count floats. Slots whose element was refused keep their old value.
bool ReadFloats(const Json& value, ContentReader& reader, int count, float* out) {
    if (!value.is_array() || value.size() != static_cast<size_t>(count)) {
        if (value.is_array()) {
            reader.Error("expected an array of " + std::to_string(count) + " numbers, got an array of " +
                         std::to_string(value.size()));
        } else {
            reader.Expected("an array of " + std::to_string(count) + " numbers", value);
        }
        return false;
    }
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        ContentReader::Scope s(reader, static_cast<size_t>(i));
        double d = 0;
        if (!ReadNumber(value[static_cast<size_t>(i)], reader, d)) {
            ok = false;
        } else if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            // 1e39 is a fine double but lies beyond the largest float, about 3.4e38.
            reader.Error("expected a number that fits a float, got " + NumberText(d));
            ok = false;
        } else {
            out[i] = static_cast<float>(d);
        }
    }
    return ok;
}

bool ReadColor(const Json& value, ContentReader& reader, Color& out) {
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Each digit is tested first because stoi would throw on "zz" and accept "+f".
        for (size_t i = 1; hex && i < s.size(); ++i) {
            hex = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        }
        if (!hex) {
            reader.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got '" + s + "'");
            return false;
        }
        // Two hex digits become a value from 0 to 1: "#FF8000" gives 1, 128/255 or about 0.502,
        // and 0, with alpha 1 as no fourth pair is there.
        auto channel = [&](size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.f;
        };
        out = Color(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.f);
        return true;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // The last 1 is the alpha that remains when the array has three numbers. Array values are
        // not limited to the range 0 to 1.
        float f[4] = {0, 0, 0, 1};
        if (!ReadFloats(value, reader, static_cast<int>(value.size()), f)) {
            return false;
        }
        out = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    reader.Expected("a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\")", value);
    return false;
}

// Null succeeds and leaves key untouched, so look at isNull before using key.
bool ReadKey(const Json& value, ContentReader& reader, const char* what, std::string& key, bool& isNull) {
    isNull = value.is_null();
    if (isNull) {
        return true;
    }
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        reader.Expected(std::string(what) + " (a non-empty string) or null", value);
        return false;
    }
    key = value.get<std::string>();
    return true;
}

// For applying values where there is no object tree: every lookup answers none. The one shared
// instance has no state and lives until the program ends.
const ObjectResolver& NoObjects() {
    struct None final : ObjectResolver {
        SceneObject* FindObject(const std::string&) const override { return nullptr; }
    };
    static const None none;
    return none;
}

void CheckObjectPath(ContentReader& reader, const std::string& path, std::string requirement,
                     std::function<bool(const ContentType&)> accepts) {
    // The current path is copied now, because the open scopes will have cut it back by the time
    // the reference is checked. Waiting lets a path name an object that comes later in the file.
    reader.AddObjectReference({reader.Path(), path, std::move(requirement), std::move(accepts)});
}

} // namespace Engine::detail
