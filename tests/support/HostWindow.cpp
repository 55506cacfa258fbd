/*
 * Holds one top-level Window. open() deletes any current window before making and showing a new
 * one with the given root; close() and the destructor delete it.
 */
#include "support/HostWindow.h"

#include "Ui/ViewController.h"
#include "Ui/Window.h"

HostWindow::~HostWindow() {
    close();
}

Window* HostWindow::open() {
    return open(new ViewController);
}

Window* HostWindow::open(ViewController* root) {
    close();
    m_window = new Window;
    if (root)
        m_window->setRootViewController(root);
    m_window->show();
    return m_window;
}

void HostWindow::close() {
    delete m_window;
    m_window = nullptr;
}
