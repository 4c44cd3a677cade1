/*
 * Declares the pictures that icon() and the button makers accept: arrays of constant strings that
 * decay to xpm_data. Without extern, const arrays would be local to each source file. Their bounds
 * are left open, so sizeof cannot be applied to them here.
 */
#pragma once

// The built-in images as XPM data, each from the file of its name in icons/.
extern const char* const bus_xpm[];
extern const char* const collapse_xpm[];
extern const char* const copy_xpm[];
// Shown on both chooser buttons of signature_controls.
extern const char* const down_xpm[];
extern const char* const expand_xpm[];
extern const char* const key_xpm[];
extern const char* const length_xpm[];
extern const char* const loop_xpm[];
extern const char* const menu_empty_xpm[];
extern const char* const menu_full_xpm[];
extern const char* const midi_xpm[];
extern const char* const note_length_xpm[];
extern const char* const perfedit_xpm[];
extern const char* const play_xpm[];
extern const char* const play2_xpm[];
extern const char* const rec_xpm[];
extern const char* const scale_xpm[];
extern const char* const sequences_xpm[];
extern const char* const snap_xpm[];
extern const char* const stop_xpm[];
extern const char* const thru_xpm[];
extern const char* const tools_xpm[];
extern const char* const undo_xpm[];
extern const char* const zindo_xpm[];
extern const char* const zoom_xpm[];
