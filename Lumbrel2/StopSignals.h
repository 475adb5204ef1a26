// SIGTERM, SIGINT and SIGHUP end the player as a confirmed close does: the
// handler notes the request and takes down any message box, a picture or a
// sound being decoded fails at its next read, and the run loop destroys the
// window, so the persistent files are saved on the ordinary way out.
#pragma once

class StopSignals {
public:
    // Installs the handler for the three signals; the previous handlers come
    // back with the destructor.
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals();

    // True once one of the signals has arrived.
    static bool Requested();
};
