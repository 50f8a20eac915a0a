#pragma once

// The forms ask for "Sans Serif" at fixed sizes inside fixed geometries that
// were laid out for a narrow face. Left to the system, "Sans Serif" means
// whatever fontconfig prefers (DejaVu Sans on Debian), which is wider and
// clips the captions. This registers the compiled-in PT Sans faces and makes
// "Sans Serif" mean PT Sans, whatever fonts the machine has.
//
// Call once in main, after the application object and before any window is
// built. Returns false, with a warning, if a face could not be registered;
// the forms then fall back to the system's choice.
bool installFormFont();
