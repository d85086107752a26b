// An emoji that pops out: the sprite of its type from the authored emoji table.
#pragma once

#include "engine/content/Asset.h"
#include "game/ui/feedback/BaseFeedback.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace BrindleGames::Feedback {

enum class EmojiType {
    None = 0,
    Shy = 1,
    LipOutFace = 2,
    HeartEyes = 3,
    GlassFace = 4,
    SphereEyeLaugh = 5,
    SlitEye = 6,
    CrySmiling = 7,
    ElipticalEye = 8,
    SlitEye2 = 9,
    SweatingFace = 10,
    LoudCrying = 11,
    OneEyeSlit = 12,
    Muck = 13,
    RollCrySmiling = 14,
    SimpleSmile = 15,
    Sad = 16,
};
inline constexpr int EmojiTypeCount = 17;
std::string_view EmojiTypeName(EmojiType type);

// One emoji's art. Until drawn sprites exist the renderer shows a disc of `tint` with the `face`
// written on it, so the sprite key falls back to something readable.
struct EmojiDetail {
    std::string emojiSprite;
    EmojiType type = EmojiType::None;
    Engine::Color tint = Engine::Color::White();
    std::string face;
};

class EmojiSpriteData final : public Engine::Asset {
public:
    std::vector<EmojiDetail> emojiDetails; // editor-set

    // The first record of the type, or none.
    const EmojiDetail* GetDetail(EmojiType emojiType) const;
    // The sprite of the first record of the type; empty when there is none.
    std::string GetSprite(EmojiType emojiType) const;
};

class EmojiFeedback final : public BaseFeedback {
public:
    // Editor-set.
    Engine::Ref<Engine::Image> image;
    const EmojiSpriteData* emojiSpriteData = nullptr;
    // Editor-set, optional: where the face of a sprite-less emoji is written.
    Engine::Ref<Engine::Text> faceText;
    EmojiType emojiType = EmojiType::None;

    EmojiFeedback& SetEmojiType(EmojiType type) {
        emojiType = type;
        return *this;
    }

protected:
    void OnPreAppear() override;
};

} // namespace BrindleGames::Feedback
