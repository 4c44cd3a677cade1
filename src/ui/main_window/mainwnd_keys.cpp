// The window's own key handling is never called: no key moves the focus or presses a button.

#include "ui/main_window/mainwnd.hpp"

#include "base/globals.hpp"

#include <cstdio>
#include <utility>

/// The control status bits that a key holds.
int mainwnd::control_bits_of(long key) const
{
    const bool snapshot = key == m_perform.m_key_snapshot_1 || key == m_perform.m_key_snapshot_2;
    return (key == m_perform.m_key_replace ? c_status_replace : 0) |
           (key == m_perform.m_key_queue ? c_status_queue : 0) | (snapshot ? c_status_snapshot : 0);
}

bool mainwnd::on_key_press_event(GdkEventKey* event)
{
    if (m_notepad_entry.is_focus()) {
        m_notepad_entry.event(reinterpret_cast<GdkEvent*>(event));
        return false;
    }

    if (is_space_bar(event)) {
        m_perform.toggle_transport(false);
        m_grid.update_sequences_on_window();
    }
    if (global_print_keys)
        std::printf("key_press[%d]\n", event->keyval);

    // A key that is bound to several things does them all.
    const long key = event->keyval;
    if (key == m_perform.m_key_bpm_down)
        m_perform.set_bpm(m_perform.get_bpm() - 1);
    if (key == m_perform.m_key_bpm_up)
        m_perform.set_bpm(m_perform.get_bpm() + 1);
    const int bits = control_bits_of(key);
    m_perform.set_sequence_control_status(bits);
    m_key_holds_snapshot |= (bits & c_status_snapshot) != 0;
    if (key == m_perform.m_key_screenset_down)
        m_perform.set_screenset(m_perform.get_screenset() - 1);
    if (key == m_perform.m_key_screenset_up)
        m_perform.set_screenset(m_perform.get_screenset() + 1);
    follow_engine();

    // The settings file may bind a key to any number at all.
    const auto bound = m_perform.m_key_map.find(key);
    if (bound != m_perform.m_key_map.end() && within(bound->second, -c_slots, c_slots))
        m_perform.sequence_playing_toggle(m_perform.get_screenset() * c_slots_per_set +
                                          static_cast<int>(bound->second));
    return false;
}

bool mainwnd::on_key_release_event(GdkEventKey* event)
{
    int held = control_bits_of(event->keyval) & m_perform.get_sequence_control_status();
    // The press may have gone elsewhere, as after Alt+Tab; there is then no snapshot to restore.
    if ((held & c_status_snapshot) != 0 && !std::exchange(m_key_holds_snapshot, false))
        held &= ~c_status_snapshot;
    m_perform.unset_sequence_control_status(held);
    return false;
}

bool mainwnd::on_focus_out_event(GdkEventFocus* event)
{
    // Leaving by Alt+Tab takes a snapshot, which coming back the same way must not restore.
    m_key_holds_snapshot = false;
    return Gtk::Window::on_focus_out_event(event);
}
