#pragma once
// What the page (web/page.js) calls in the program: plain C functions,
// exported by name.

extern "C" {

// Runs the program once, in the editor opened on `fleetFile` when it is not
// empty (as --edit does); returns the exit status. It waits for keys, handing
// control back to the browser meanwhile.
int antifleet_run(const char* fleetFile);

// Called from the page's event handlers, also while a run waits for a key;
// they never wait. Each gives up to `room` keys packed into `out` (see
// packKey) and returns how many it gave.
// One keydown event: KeyboardEvent's code and key, and its modifiers
// (browserShift, browserCtrl, browserAlt, browserMeta).
int antifleet_key_down(const char* code, const char* key, int modifiers, int* out, int room);
// Typed text (UTF-8).
int antifleet_text(const char* utf8, int* out, int room);
}
