#pragma once
// Starting GTK for the process: the file dialogs and the application host share one start. And
// ending it: the request to quit that every main loop of the program, nested ones too, obeys.

#include <string>

namespace ZR::Platform {

// Starts GTK on the first call and reports on every call whether a display could be opened.
// Call it from the user-interface thread only: GTK stays bound to the thread that started it.
// The locale is left alone (numbers are read and written with the "C" rules everywhere), and a
// failed start is not retried, so a process without a display learns that once and cheaply.
bool StartGtk();

// The name of the display GTK opened, as the toolkit gives it (an X display's "host:number.screen"
// form, or a Wayland socket's name); empty before StartGtk opened one.
std::string GetDisplayName();

// Asks every running main loop to end: modal loops return -1 and the application's own loop
// stops. The request stays for the rest of the process. Any thread; the waiting loop wakes.
void RequestQuit();
bool IsQuitRequested();

// Wakes the main loop that waits for events, so that it looks at what another thread (or a
// handler of its own) left for it. Any thread.
void WakeMainLoop();

}  // namespace ZR::Platform
