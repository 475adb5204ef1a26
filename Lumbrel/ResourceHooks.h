// Plugs the player's resource formats into the kit: from then on every
// picture the kit loads comes through CFile and every sound through
// ResourceSoundSource (plain files, folder archives, the scrambled form),
// and kga pictures decode. The kit
// initialiser calls it once at start-up, before anything is loaded; it also
// sets the base folder to the process's current directory.
#pragma once

void InstallResourceHooks();
// Gives the kit back its plain file reader and no kga decoder.
void RemoveResourceHooks();
