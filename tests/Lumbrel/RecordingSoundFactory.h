// A sound factory whose sounds only log what they are asked, into one log
// shared by all of them ("a.wav:Play", "Open(a.wav,Music)"). A test chooses
// names the factory gives no sound for and sounds whose release fails, and
// sets whether a sound is playing.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/CSoundFactory.h"

namespace tovrel_test {

class RecordingSoundFactory : public CSoundFactory {
public:
    struct State {
        bool Playing = false;
        bool FailRelease = false;
        bool Released = false;
    };

    std::vector<std::string> Log;
    std::set<std::string> NoSound;  // names Open answers null for
    // The state of the sound last opened under each name.
    std::map<std::string, std::shared_ptr<State>> Sounds;

    std::unique_ptr<ISound> Open(const std::string& Name, KitSoundUse Use) override {
        Log.push_back("Open(" + Name + (Use == KitSoundUse::Music ? ",Music)" : ",Effect)"));
        if (NoSound.count(Name)) return nullptr;
        auto S = std::make_shared<State>();
        Sounds[Name] = S;
        return std::make_unique<Sound>(*this, Name, S);
    }

    // Log lines from the first one that contains What on.
    std::vector<std::string> From(const std::string& What) const {
        for (size_t I = 0; I < Log.size(); ++I)
            if (Log[I].find(What) != std::string::npos) return {Log.begin() + I, Log.end()};
        return {};
    }

private:
    class Sound : public ISound {
    public:
        Sound(RecordingSoundFactory& F, std::string Name, std::shared_ptr<State> S)
            : m_F(F), m_Name(std::move(Name)), m_S(std::move(S)) {}
        int Play() override {
            Note("Play");
            m_S->Playing = true;
            return 0;
        }
        int Stop() override {
            Note("Stop");
            m_S->Playing = false;
            return 0;
        }
        int Release() override {
            Note("Release");
            if (m_S->FailRelease) return 1;
            m_S->Released = true;
            m_S->Playing = false;
            return 0;
        }
        bool IsPlay() override { return m_S->Playing; }
        void SetVolume(int32_t Attenuation) override { Note("SetVolume(" + std::to_string(Attenuation) + ")"); }
        void SetLoopMode(bool Loop) override { Note(Loop ? "SetLoopMode(1)" : "SetLoopMode(0)"); }

    private:
        void Note(const std::string& What) { m_F.Log.push_back(m_Name + ":" + What); }
        RecordingSoundFactory& m_F;
        std::string m_Name;
        std::shared_ptr<State> m_S;
    };
};

}  // namespace tovrel_test
