/*
 * Turns the engine's readable class name into its dotted form in one left-to-right pass.
 */
#include "game/framework/TypeName.h"

#include "engine/core/TypeNameFormat.h"

namespace BrindleGames {

std::string FullTypeName(const std::type_info& type) {
    const std::string name = Engine::ReadableTypeName(type);
    std::string dotted;
    // Each replacement shortens the text, so the source length is always enough.
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            // Steps over the second colon, so "A::B" gives "A.B"; a lone colon is copied
            // unchanged.
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

} // namespace BrindleGames
