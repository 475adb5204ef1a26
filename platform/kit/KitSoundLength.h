// How long an Ogg, MP3 or MIDI file can play at most, worked out from what
// the file holds (packets, frames, events) and never from a length that it
// claims: a sound that is decoded whole is first weighed by it. Each walks
// the file to its end; each answers a very large value when the player is
// being stopped meanwhile.
#pragma once
#include <cstdint>

class KitSourceCursor;

// Every packet of every Vorbis or Opus stream of the file, the header
// packets too, counted at the longest it can decode to. LargestAudioPacket
// gets the size of the largest packet after the headers of its stream (the
// decoder holds a packet whole).
double OggPlayingSeconds(KitSourceCursor& In, uint64_t& LargestAudioPacket);

// The MPEG audio frames between Start and End.
double Mp3PlayingSeconds(KitSourceCursor& In, uint64_t Start, uint64_t End);

// The tracks of a MIDI file whose header was checked, with its tempo changes.
// Damaged: a track breaks the format (a number of more than 4 bytes, a data
// byte with its top bit set, an event that runs past its track, data
// before any status), which the synthesiser is not given.
double MidiPlayingSeconds(KitSourceCursor& In, bool& Damaged);
