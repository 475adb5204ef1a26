// A sound of the kit: one file, decoded, played on a channel of its own (or
// streamed, for the background music). Every operation that answers answers
// 0 on success. A sound whose file could not be read or decoded plays
// silently and answers success to everything.
#pragma once
#include <cstdint>

// How a sound will be used: effects and voices play any number at once,
// the one background music is streamed.
enum class KitSoundUse { Effect, Music };

class ISound {
public:
    virtual ~ISound() = default;

    // From the start, once or looping (SetLoopMode); a sound that is already
    // playing starts over.
    virtual int Play() = 0;
    virtual int Stop() = 0;
    // Frees the decoded sound; afterwards the object plays silently.
    virtual int Release() = 0;
    virtual bool IsPlay() = 0;
    // Attenuation in hundredths of a decibel, -10000 (silent) to 0 (full);
    // taken from the next play on, and at once by a sound that is playing.
    virtual void SetVolume(int32_t Attenuation) = 0;
    virtual void SetLoopMode(bool Loop) = 0;
};
