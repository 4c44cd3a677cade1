#pragma once

#include "support/ui_rig.hpp"
#include "ui/song_editor/perfedit.hpp"

#include <gtkmm/scrollbar.h>

/// A song editor, open at its default size on an empty song.
struct song_editor_rig : ui_rig {
    song_editor_rig() { open(); }

    /// As the main window does it; this also makes room for the song as it is now.
    void open()
    {
        editor.init_before_show();
        present(editor);
    }

    /// Shows what has been put into the engine directly.
    void refresh()
    {
        roll.redraw();
        names.redraw();
        ruler.redraw();
        settle();
    }

    /// The point of the unscrolled arrangement over `tick`, `y` pixels below the top of a row.
    static point at(long tick, long y = c_song_row_height / 2, int slot = 0)
    {
        return {tick / c_song_ticks_per_pixel, slot * c_song_row_height + y};
    }

    void press_button(const std::string& tooltip) { click(with_tooltip(editor, tooltip)); }

    void set_grid(int beats, int beat_width, int snap)
    {
        const auto pick = [this](const char* tooltip, const std::string& label) {
            press_button(tooltip);
            choose(open_menu(), {label});
        };
        pick(c_beats_tip, std::to_string(beats));
        pick(c_beat_width_tip, std::to_string(beat_width));
        pick(c_snap_tip, "1/" + std::to_string(snap));
    }

    static constexpr const char* c_beats_tip = "Time Signature. Beats per Measure";
    static constexpr const char* c_beat_width_tip = "Time Signature.  Length of Beat";
    static constexpr const char* c_snap_tip = "Grid snap. (Fraction of Measure Length)";

    perfedit editor{*engine};
    perfroll& roll = find<perfroll>(editor);
    perfnames& names = find<perfnames>(editor);
    perftime& ruler = find<perftime>(editor);
    Gtk::Adjustment& across = *find<Gtk::HScrollbar>(editor).get_adjustment();
    Gtk::Adjustment& down = *find<Gtk::VScrollbar>(editor).get_adjustment();
};
