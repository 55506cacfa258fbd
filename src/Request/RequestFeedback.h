#pragma once

class QString;

// What the user sees of the station client's work, told by the client and shown by whoever the application
// installs: the busy overlay around operations that have one, and the notice of a failed call. The client itself
// shows nothing, so it stays below every screen and overlay. Without anything installed the calls run silently.
class RequestFeedback {
public:
    virtual ~RequestFeedback() = default;

    // The installed feedback, or null.
    static RequestFeedback* installed();
    // Installs feedback (not owned; null for none) and returns the one installed before.
    static RequestFeedback* install(RequestFeedback* feedback);

    // An operation with an overlay has started, and has ended (after its completion on success, before it on
    // failure). There is no counting: the first end ends the overlay for every caller.
    virtual void busyStarted() = 0;
    virtual void busyStopped() = 0;
    // A station call failed on the way (no connection, time-out, bad status, not an answer); told before the
    // completion runs.
    virtual void networkFailure() = 0;
    // An order or a payment failed after its request may have reached the station, so it may have been carried
    // out: told in place of networkFailure, before the completion runs. One that certainly never left is a
    // networkFailure.
    virtual void orderOutcomeUnknown() = 0;
    // An answer came after the screen that asked for it had closed, with a text the customer must still read (the
    // change it confirms, the station's refusal): shown on its own, with nothing left to act on.
    virtual void answerAfterClose(const QString& message) = 0;
    // The station check of a host failed: the host does not serve the mobile interface.
    virtual void stationCheckFailed() = 0;
    // The application store's lookup failed.
    virtual void storeLookupFailed() = 0;
};
