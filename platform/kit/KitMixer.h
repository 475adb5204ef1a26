// The one opened audio device of the process, shared by every sound made
// from it: it stays open while any of them lives. It hands out the mixer's
// channels, one to each effect, and knows which music the one music stream
// is playing.
#pragma once
#include <memory>
#include <vector>

struct _Mix_Music;
typedef struct _Mix_Music Mix_Music;

class KitMixer {
public:
    // The open device, opened at 44100 Hz stereo by the first caller; null
    // when audio cannot be opened, and every sound is then silent.
    static std::shared_ptr<KitMixer> Acquire();

    ~KitMixer();
    KitMixer(const KitMixer&) = delete;
    KitMixer& operator=(const KitMixer&) = delete;

    // A channel no other sound holds, or -1.
    int AcquireChannel();
    // Halts the channel and gives it back.
    void ReleaseChannel(int Channel);

    // The music last started on the stream; it may have ended since.
    void SetCurrentMusic(Mix_Music* Music) { m_CurrentMusic = Music; }
    bool IsCurrentMusic(const Mix_Music* Music) const { return Music && m_CurrentMusic == Music; }

private:
    KitMixer() = default;

    std::vector<bool> m_Used;  // by channel number
    Mix_Music* m_CurrentMusic = nullptr;
};
