#pragma once

namespace vantorel::platform {

/// Delivers the thread's messages one at a time until the program asks to
/// end (PostQuitMessage); returns the exit status it gave.
int runMessageLoop();

/// Ends runMessageLoop with `status` once the present message is handled.
void quitMessageLoop(int status);

} // namespace vantorel::platform
