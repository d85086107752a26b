/*
 * Turns a table into JSON text or MessagePack bytes and back. Going out, TableWriter walks the
 * value recursively into an ordered document, which is then dumped or packed, and tracks its path
 * so that an error can name the place. Coming in, TableBuilder takes the parser's events and keeps
 * a stack of open containers, adding each to its parent when it closes. Both directions demand a
 * record at the top and share one depth limit. Given a skipped list, JSON output drops or mends
 * what JSON cannot hold instead of failing.
 */
#include "engine/storage/TableSerializer.h"

#include "engine/storage/TextChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// The ordered flavour keeps record keys in their order on the way out.
using WriterJson = nlohmann::ordered_json;
using ReaderJson = nlohmann::json;

std::string FormatLabel(SerializationFormat format) {
    return format == SerializationFormat::Json ? "JSON table" : "binary table";
}

// One step of a JSON pointer (RFC 6901 escapes), made safe to print.
std::string PointerStep(std::string_view key) {
    std::string step = "/";
    for (const char c : MessageExcerpt(key)) {
        // Going character by character keeps the ~ of one escape from being escaped again: a/b
        // becomes /a~1b, while a~1b becomes /a~01b.
        if (c == '~') {
            step += "~0";
        } else if (c == '/') {
            step += "~1";
        } else {
            step += c;
        }
    }
    return step;
}

std::string TypeWithArticle(ValueType type) {
    const std::string_view name = ValueTypeName(type);
    return (name == "int" ? "an " : "a ") + std::string(name);
}

// Where a problem is, as " at /Levels/3"; problems with the whole table say so themselves.
std::string DescribePath(const std::string& pointer) {
    return pointer.empty() ? "" : " at " + pointer;
}

// Fills a document depth first: Write picks by type, and WriteList and WriteRecord call it again
// for their children. A failed run leaves its steps on path, so each instance serves one table.
class TableWriter {
public:
    explicit TableWriter(SerializationFormat outputFormat, std::vector<std::string>* skippedValues = nullptr)
        : format(outputFormat), skipped(skippedValues) {}

    // Whether value is a double the output cannot hold and the caller asked for such values to be
    // left out; records where it was.
    bool Skips(const Value& value) {
        if (!skipped || format != SerializationFormat::Json || !value.IsDouble() ||
            std::isfinite(value.AsDouble())) {
            return false;
        }
        // Callers push the value's own step before asking, or this would name the container
        // instead.
        skipped->push_back(Pointer() + (std::isnan(value.AsDouble()) ? " (NaN)" : " (infinity)"));
        return true;
    }

    // depth counts the containers around value: 0 for the table itself, which WriteRecord then
    // checks as level 1.
    bool Write(const Value& value, WriterJson& out, int depth) {
        switch (value.Type()) {
        case ValueType::Null:
            out = nullptr;
            return true;
        case ValueType::Int:
            out = value.AsInt();
            return true;
        case ValueType::Bool:
            out = value.AsBool();
            return true;
        case ValueType::Double: {
            const double number = value.AsDouble();
            // With a skipped list, Skips has already dropped such doubles before Write sees them,
            // so this fails only in strict mode. MessagePack can hold them and lets them through.
            if (format == SerializationFormat::Json && !std::isfinite(number)) {
                return Fail("JSON cannot hold the double " +
                            std::string(std::isnan(number) ? "NaN" : "infinity"));
            }
            out = number;
            return true;
        }
        case ValueType::String: {
            const std::string_view text = value.AsString();
            // MessagePack output carries the bytes as they are; only JSON text has to be UTF-8.
            if (format == SerializationFormat::Json && !IsValidUtf8(text)) {
                if (!skipped) {
                    return Fail("JSON cannot hold a string that is not UTF-8");
                }
                // Written with its bad bytes replaced: the rest of the text is worth keeping.
                skipped->push_back("the bytes of " + Pointer() + " that are not UTF-8");
                out = ReplaceInvalidUtf8(text);
                return true;
            }
            out = std::string(text);
            return true;
        }
        case ValueType::List:
            return WriteList(*value.IfList(), out, depth + 1);
        case ValueType::Record:
            return WriteRecord(*value.IfRecord(), out, depth + 1);
        }
        return Fail("unknown value type");
    }

    const std::string& Error() const { return error; }

private:
    bool CheckDepth(int depth) {
        // Exactly MaxTableDepth nested containers pass. TableBuilder::Open draws the line at the
        // same level, so nesting that is written can also be read back.
        if (depth > MaxTableDepth) {
            return Fail("nesting deeper than " + std::to_string(MaxTableDepth) + " levels");
        }
        return true;
    }

    bool WriteList(const List& list, WriterJson& out, int depth) {
        if (!CheckDepth(depth)) {
            return false;
        }
        out = WriterJson::array();
        auto& items = out.get_ref<WriterJson::array_t&>();
        items.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The step holds the index in the source list, which can differ from the output's: if
            // element 1 of three is dropped, element 2 is still reported as /2 but lands at
            // position 1.
            path.push_back({{}, i, false});
            if (Skips(list[i])) {
                path.pop_back();
                continue;
            }
            // The slot is added only after Skips has said no, so a dropped element leaves no null
            // behind.
            items.emplace_back();
            if (!Write(list[i], items.back(), depth)) {
                return false;
            }
            path.pop_back();
        }
        return true;
    }

    bool WriteRecord(const Record& record, WriterJson& out, int depth) {
        if (!CheckDepth(depth)) {
            return false;
        }
        out = WriterJson::object();
        // Keys in a Record are unique already; appending straight to the ordered map's vector skips
        // its linear search for an existing key, which would make big records quadratic.
        auto& members = static_cast<WriterJson::object_t::Container&>(out.get_ref<WriterJson::object_t&>());
        members.reserve(record.Size());
        // Keys whose bad bytes were replaced, so that two of them cannot end up the same key.
        std::vector<std::string> mendedKeys;
        for (const RecordEntry& entry : record) {
            std::string mended;
            if (format == SerializationFormat::Json && !IsValidUtf8(entry.key)) {
                if (!skipped) {
                    path.push_back({entry.key, 0, true});
                    return Fail("JSON cannot hold a key that is not UTF-8");
                }
                mended = ReplaceInvalidUtf8(entry.key);
                path.push_back({mended, 0, true});
                // Members are appended without a duplicate check, so a clash here would put the
                // same key in the output twice, which TableBuilder refuses to read. A key that was
                // valid from the start wins wherever it stands in the record; among mended keys,
                // the first one written wins.
                if (record.Contains(mended) ||
                    std::find(mendedKeys.begin(), mendedKeys.end(), mended) != mendedKeys.end()) {
                    skipped->push_back(Pointer() + " (a key that is not UTF-8 and, mended, another key's)");
                    path.pop_back();
                    continue;
                }
            } else {
                path.push_back({entry.key, 0, true});
            }
            if (Skips(entry.value)) {
                path.pop_back();
                continue;
            }
            WriterJson child;
            if (!Write(entry.value, child, depth)) {
                return false;
            }
            // An empty mended string marks a key that is written unchanged.
            if (mended.empty()) {
                members.emplace_back(entry.key, std::move(child));
            } else {
                // The pointer has to be spelled out before mended is moved from, because the last
                // step on path is a view of its characters.
                skipped->push_back("the bytes of the key " + Pointer() + " that are not UTF-8");
                mendedKeys.push_back(mended);
                members.emplace_back(std::move(mended), std::move(child));
            }
            path.pop_back();
        }
        return true;
    }

    // Steps for the key Levels and the index 3 give /Levels/3. At the table itself the path is
    // empty, and DescribePath then adds no place to the message.
    std::string Pointer() const {
        std::string pointer;
        for (const Step& step : path) {
            pointer += step.isKey ? PointerStep(step.key) : "/" + std::to_string(step.index);
        }
        return pointer;
    }

    // Reads path at the moment of failure, so the steps down to the culprit must still be there;
    // the failing branches therefore return without popping.
    bool Fail(const std::string& problem) {
        error = FormatLabel(format) + ": " + problem + DescribePath(Pointer());
        return false;
    }

    // Where the writer is, kept cheap because it is only spelled out when something fails.
    struct Step {
        // A view into the source record's key or into WriteRecord's mended string, valid only
        // while that entry is being written.
        std::string_view key;
        std::size_t index;
        bool isKey;
    };

    SerializationFormat format;
    // Not owned. Null means strict: the first thing JSON cannot hold fails the run.
    std::vector<std::string>* skipped;
    std::vector<Step> path;
    std::string error;
};

// Builds the table straight from the parser's events, so that depth, duplicate keys and the top-level
// type are checked as the input streams in, before anything big or deep is built.
class TableBuilder {
public:
    explicit TableBuilder(SerializationFormat inputFormat) : format(inputFormat) {}

    // The event names and signatures are the ones nlohmann's SAX interface asks for.
    bool null() { return Add(Value()); }
    bool boolean(bool value) { return Add(Value(value)); }
    bool number_integer(std::int64_t value) { return Add(Value(value)); }
    bool number_unsigned(std::uint64_t value) {
        // 9223372036854775807 passes, and 9223372036854775808 fits 64 unsigned bits but is refused
        // here. JSON integers too long even for that arrive in number_float.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Fail("integer " + std::to_string(value) + " is outside the int64 range");
        }
        return Add(Value(static_cast<std::int64_t>(value)));
    }
    // The test on text is limited to JSON because MessagePack doubles come without source text and
    // would all be refused by it.
    bool number_float(double value, const std::string& text) {
        // JSON integers that overflow int64 reach here as doubles; only text with a fraction or an
        // exponent was a double when it was written.
        if (format == SerializationFormat::Json && text.find_first_of(".eE") == std::string::npos) {
            return Fail("integer " + text.substr(0, 40) + " is outside the int64 range");
        }
        return Add(Value(value));
    }
    bool string(std::string& value) { return Add(Value(std::move(value))); }
    bool binary(ReaderJson::binary_t&) { return Fail("binary data is not a table value"); }
    bool start_object(std::size_t) { return Open(Record()); }
    bool key(std::string& name) {
        Frame& frame = frames.back();
        // The record holds the keys whose values are complete. The clashing name is not yet in the
        // frame, so it is handed to Fail as the last step of the pointer.
        if (const Record* record = frame.container.IfRecord(); record && record->Contains(name)) {
            return Fail("duplicate key", PointerStep(name));
        }
        frame.key = std::move(name);
        frame.hasKey = true;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(List()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const ReaderJson::exception& exception) {
        if (error.empty()) {
            error = FormatLabel(format) + ": " + JsonLibraryMessage(exception.what());
        }
        return false;
    }

    bool Finished() const { return finished; }
    // Moves the table out, so it is to be called once, after Finished() has returned true.
    Value TakeResult() { return std::move(result); }
    const std::string& Error() const { return error; }

private:
    struct Frame {
        Value container;
        std::string key;
        // Kept apart from key because an empty string is a valid JSON key.
        bool hasKey = false;
    };

    bool Open(Value container) {
        if (frames.empty() && !container.IsRecord()) {
            return Fail("the top level is " + TypeWithArticle(container.Type()) + ", not a record");
        }
        if (frames.size() >= static_cast<std::size_t>(MaxTableDepth)) {
            return Fail("nesting deeper than " + std::to_string(MaxTableDepth) + " levels");
        }
        // The new container is not linked to its parent yet. The parent's key stays pending in its
        // own frame until Close passes the finished child to Add.
        frames.push_back({std::move(container), {}, false});
        return true;
    }

    // For {"a": [1]}, closing the list pops its frame and Add stores it under a; closing the
    // record then leaves no frames, which makes it the result. The container is moved out first
    // because the pop destroys its frame.
    bool Close() {
        Value done = std::move(frames.back().container);
        frames.pop_back();
        if (frames.empty()) {
            result = std::move(done);
            finished = true;
            return true;
        }
        return Add(std::move(done));
    }

    // Takes both plain values and containers that have just closed. With no frame open, the value
    // is itself the top level and is refused.
    bool Add(Value value) {
        if (frames.empty()) {
            return Fail("the top level is " + TypeWithArticle(value.Type()) + ", not a record");
        }
        Frame& frame = frames.back();
        if (Record* record = frame.container.IfRecord()) {
            record->Set(std::move(frame.key), std::move(value));
            frame.key.clear();
            // Without this reset, a later error in the same record would be blamed on a key that
            // is already complete.
            frame.hasKey = false;
        } else if (List* list = frame.container.IfList()) {
            list->push_back(std::move(value));
        }
        return true;
    }

    bool Fail(const std::string& problem, const std::string& lastStep = {}) {
        std::string pointer;
        for (const Frame& frame : frames) {
            if (const List* list = frame.container.IfList()) {
                // Finished elements are already in the list, so its size is the index of the one
                // being read: after two elements, a fault in the third is reported at /2.
                pointer += "/" + std::to_string(list->size());
            } else if (frame.hasKey) {
                pointer += PointerStep(frame.key);
            }
        }
        pointer += lastStep;
        error = FormatLabel(format) + ": " + problem + DescribePath(pointer);
        return false;
    }

    SerializationFormat format;
    std::vector<Frame> frames;
    Value result;
    bool finished = false;
    std::string error;
};

} // namespace

std::string_view SerializationFormatName(SerializationFormat format) {
    return format == SerializationFormat::Json ? "Json" : "Binary";
}

// Compares against SerializationFormatName, so the spelling lives in one place. The match is
// exact, including case, and out is left alone when nothing matches.
bool ParseSerializationFormat(std::string_view name, SerializationFormat& out) {
    for (SerializationFormat format : {SerializationFormat::Binary, SerializationFormat::Json}) {
        if (SerializationFormatName(format) == name) {
            out = format;
            return true;
        }
    }
    return false;
}

namespace {
bool Serialize(const Value& table, SerializationFormat format, std::string& bytes, std::string& error,
               std::vector<std::string>* skipped) {
    // Write would accept a bare value, so this check is what keeps the output readable by
    // DeserializeTable, which requires a record.
    if (!table.IsRecord()) {
        error =
            FormatLabel(format) + ": the top level is " + TypeWithArticle(table.Type()) + ", not a record";
        return false;
    }
    try {
        TableWriter writer(format, skipped);
        WriterJson document;
        if (!writer.Write(table, document, 0)) {
            error = writer.Error();
            return false;
        }
        if (format == SerializationFormat::Json) {
            // bytes is first assigned here, after the whole document has been built, so a value
            // that TableWriter refuses leaves the caller's string as it was.
            bytes = document.dump(2);
            bytes += '\n';
        } else {
            std::vector<std::uint8_t> packed = WriterJson::to_msgpack(document);
            bytes.assign(packed.begin(), packed.end());
        }
        return true;
    } catch (const std::exception& exception) {
        error = FormatLabel(format) + ": " + JsonLibraryMessage(exception.what());
        return false;
    }
}
} // namespace

bool SerializeTable(const Value& table, SerializationFormat format, std::string& bytes, std::string& error) {
    return Serialize(table, format, bytes, error, nullptr);
}

bool SerializeTable(const Value& table, SerializationFormat format, std::string& bytes, std::string& error,
                    std::vector<std::string>& skipped) {
    // Cleared first so that the list describes this call alone. It can hold entries even when the
    // call then fails.
    skipped.clear();
    return Serialize(table, format, bytes, error, &skipped);
}

// Success always yields some bytes, {} and a newline at the least in JSON, so an empty string
// means failure; the reason is dropped.
std::string SerializeTable(const Value& table, SerializationFormat format) {
    std::string bytes;
    std::string error;
    return SerializeTable(table, format, bytes, error) ? bytes : std::string();
}

bool DeserializeTable(std::string_view bytes, SerializationFormat format, Value& out, std::string& error) {
    TableBuilder builder(format);
    const auto inputFormat = format == SerializationFormat::Json ? ReaderJson::input_format_t::json
                                                                 : ReaderJson::input_format_t::msgpack;
    bool parsed = false;
    try {
        // The final true asks for strict parsing: bytes left over after the table are an error,
        // not ignored.
        parsed = ReaderJson::sax_parse(bytes.begin(), bytes.end(), &builder, inputFormat, true);
    } catch (const std::exception& exception) {
        error = FormatLabel(format) + ": " + JsonLibraryMessage(exception.what());
        return false;
    }
    if (!parsed || !builder.Finished()) {
        error = builder.Error().empty() ? FormatLabel(format) + ": unreadable input" : builder.Error();
        return false;
    }
    // Assigned only on success, so a failed read leaves the caller's value untouched.
    out = builder.TakeResult();
    return true;
}

} // namespace Engine
