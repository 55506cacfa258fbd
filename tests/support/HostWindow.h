#pragma once

class ViewController;
class Window;

// The shown window a toolkit test puts its overlays in (alerts, busy overlays, toasts find it as the key window).
// open() gives it a plain root screen; close() deletes it at once, for the cases without a window, and may be called
// again; the destructor closes it.
class HostWindow {
public:
    HostWindow() = default;
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    ~HostWindow();

    // With a plain root screen.
    Window* open();
    // With this root (none when null).
    Window* open(ViewController* root);
    void close();

    Window* get() const { return m_window; }
    Window* operator->() const { return m_window; }

private:
    Window* m_window = nullptr;
};
