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
    if (const int bits = control_bits_of(key); bits != 0) {
        m_perform.set_sequence_control_status(bits);
        m_held_keys[event->hardware_keycode] = bits;
    }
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
    if (const auto held = m_held_keys.extract(event->hardware_keycode))
        let_go(held.mapped());
    return false;
}

void mainwnd::let_go(int bits)
{
    // Of two snapshot keys, only the first to be let go restores.
    if ((bits & c_status_snapshot) != 0)
        forget_snapshot();
    m_perform.unset_sequence_control_status(bits);
}

void mainwnd::forget_snapshot()
{
    for (auto& [keycode, bits] : m_held_keys)
        bits &= ~c_status_snapshot;
}

/// Ends the modes of the keys whose release went to a menu, another window or the window manager.
void mainwnd::watch_held_keys()
{
    // After Alt+Tab the window manager hands the keyboard back for an instant before it moves the
    // focus. Unless it is our own menu that has it, a snapshot waits until it is back for good.
    const bool had_keyboard = std::exchange(m_had_keyboard, property_has_toplevel_focus());
    const bool staying = (had_keyboard && m_had_keyboard) || get_current_modal_grab() != nullptr;

    for (auto& [keycode, bits] : m_held_keys) {
        const int ending = staying ? bits : bits & ~c_status_snapshot;
        // Events that are still waiting may have happened while the key was down.
        if (ending != 0 && !is_key_down(keycode) && gdk_events_pending() == FALSE) {
            bits &= ~ending;
            let_go(ending);
        }
    }
}
