/*
 * Looks up an emoji's art by type and puts it on the pop-out just before it appears, after the
 * base class has placed it.
 */
#include "game/ui/feedback/EmojiFeedback.h"

#include "engine/ui/Graphic.h"

#include <array>

namespace BrindleGames::Feedback {

std::string_view EmojiTypeName(EmojiType type) {
    // Indexed by enum value, so the order must match EmojiType.
    static constexpr std::array<std::string_view, EmojiTypeCount> names = {
        "None",       "Shy",        "LipOutFace",     "HeartEyes",   "GlassFace",    "SphereEyeLaugh",
        "SlitEye",    "CrySmiling", "ElipticalEye",   "SlitEye2",    "SweatingFace", "LoudCrying",
        "OneEyeSlit", "Muck",       "RollCrySmiling", "SimpleSmile", "Sad"};
    const int index = static_cast<int>(type);
    return index >= 0 && index < EmojiTypeCount ? names[static_cast<size_t>(index)]
                                                : std::string_view("Unknown");
}

// The result points into emojiDetails and is valid only while that list is unchanged.
const EmojiDetail* EmojiSpriteData::GetDetail(EmojiType emojiType) const {
    for (const EmojiDetail& detail : emojiDetails) {
        if (detail.type == emojiType) {
            return &detail;
        }
    }
    return nullptr;
}

std::string EmojiSpriteData::GetSprite(EmojiType emojiType) const {
    const EmojiDetail* detail = GetDetail(emojiType);
    return detail ? detail->emojiSprite : std::string();
}

void EmojiFeedback::OnPreAppear() {
    BaseFeedback::OnPreAppear();
    const EmojiDetail* detail = emojiSpriteData ? emojiSpriteData->GetDetail(emojiType) : nullptr;
    if (Engine::Image* picture = image.Get()) {
        // Without a record the sprite is emptied and the colour made fully transparent, so a
        // pooled copy does not show its previous emoji. The face text is cleared for the same
        // reason.
        picture->sprite = detail ? detail->emojiSprite : std::string();
        picture->color = detail ? detail->tint : Engine::Color{1.f, 1.f, 1.f, 0.f};
    }
    if (Engine::Text* face = faceText.Get()) {
        face->SetText(detail ? detail->face : std::string());
    }
}

} // namespace BrindleGames::Feedback
