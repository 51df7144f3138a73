// engine/audio/audio_clip_field.h — a clip as a template field: written as its resource path
// ("Audios/Handgun"), loaded through the clip cache, shared when an object is copied.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"

namespace engine {

template <>
struct FieldCodec<AudioClipPtr> {
    static void Load(AudioClipPtr& member, const nlohmann::json& value, FieldLoadContext& ctx) {
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
            member.reset();
            return;
        }
        const std::string path = value.get<std::string>();
        member = AudioClips::Load(path);
        if (!member) {
            std::string where = ctx.root ? ctx.root->Path() : std::string("?");
            Log::Error(where.append(": no audio clip at '").append(path).append("'"));
        }
    }
    static nlohmann::json Save(const AudioClipPtr& member) {
        if (!member) return nullptr;
        return member->Path();
    }
    static void Copy(const AudioClipPtr& from, AudioClipPtr& to, const CopyMap&) { to = from; }
};

}  // namespace engine
