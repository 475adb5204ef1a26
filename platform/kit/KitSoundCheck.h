// Checks a sound file's header before any decoder sees it, and says what
// part of the file the decoder is to see. The decoders behind the mixer
// trust their headers (a wave of no channels divides by zero); only what
// they can play passes.
#pragma once
#include <cstdint>
#include <string>

class KitSoundSource;

enum class KitSoundKind { Wave, Mp3, OggVorbis, OggOpus, Midi };

// What the decoder is to see: Head, then Size bytes of the file from Offset.
// A wave is shown as a plain RIFF wave of its format and data chunks alone,
// whatever other chunks, padding or sizes the file holds.
struct KitSoundLayout {
    KitSoundKind Kind = KitSoundKind::Wave;
    std::string Head;
    uint64_t Offset = 0;
    uint64_t Size = 0;
    // At least how long the sound plays, when known; else -1. Waves say it
    // in their header; for the others it is worked out when asked for.
    double Seconds = -1;
};

// The largest header packets of an Ogg stream that are taken, together.
inline constexpr uint64_t kMaxOggHeaderBytes = uint64_t(8) << 20;
// The largest audio packet of an Ogg stream that is taken.
inline constexpr uint64_t kMaxOggAudioPacket = uint64_t(1) << 20;
// The largest MIDI file taken (the synthesiser reads it whole).
inline constexpr uint64_t kMaxMidiBytes = uint64_t(16) << 20;

// Empty when the file may be handed on, as Out says; otherwise why it is
// refused. MidiName: the file's suffix makes it MIDI. WantSeconds: work out
// how long an Ogg, MP3 or MIDI file can play at most (from its packets,
// frames and events, read through to the end; never from a length that it
// claims), for a sound that is to be decoded whole.
std::string CheckKitSound(KitSoundSource& Source, bool MidiName, bool WantSeconds, KitSoundLayout& Out);
