/*
 * Builds the right-click menu of a slot and carries out the chosen action on the engine. The items
 * are bound to a slot number, and the actions look the pattern up again by that number when they
 * run. Copy and cut fill the clipboard that paste reads, and opened editors are kept in a list
 * until they report that they have closed.
 */
#include "ui/slot_menu/seqmenu.hpp"

#include "ui/common/labels.hpp"
#include "ui/pattern_editor/seqedit.hpp"

seqmenu::seqmenu(perform& engine) : m_perform(engine) {}

// Defined here because the header only declares seqedit, and destroying the list of editors needs
// the complete type.
seqmenu::~seqmenu() = default;

void seqmenu::popup_menu(int slot)
{
    m_menu.show([&](menu_builder menu) { fill_menu(menu, slot); });
}

void seqmenu::fill_menu(menu_builder menu, int slot)
{
    // Binds an action to this slot. The captures are copies, so an item does not depend on the
    // locals of this function when it is chosen.
    const auto on_slot = [this, slot](void (seqmenu::*action)(int)) {
        return [this, slot, action] { (this->*action)(slot); };
    };
    const bool active = m_perform.is_active(slot);

    // Both labels lead to seq_edit(), which first makes a pattern if the slot is empty.
    menu.item(active ? "Edit" : "New", on_slot(&seqmenu::seq_edit));
    menu.separator();
    if (active) {
        menu.item("Cut", on_slot(&seqmenu::seq_cut));
        menu.item("Copy", on_slot(&seqmenu::seq_copy));
    } else {
        menu.item("Paste", on_slot(&seqmenu::seq_paste));
    }
    menu.separator();

    menu_builder song = menu.submenu("Song");
    if (active)
        song.item("Clear Song Data", on_slot(&seqmenu::seq_clear_perf));
    song.item("Mute All Tracks", [this] { m_perform.mute_all_tracks(); });

    if (active) {
        menu.separator();
        fill_bus_menu(menu.submenu("Midi Bus"), slot);
    }
}

void seqmenu::fill_bus_menu(menu_builder menu, int slot)
{
    const mastermidibus& buses = *m_perform.get_master_midi_bus();
    for (int bus = 0; bus < buses.get_num_out_buses(); ++bus) {
        menu_builder channels = menu.submenu(buses.get_midi_out_bus_name(bus));
        for (int channel = 0; channel < c_midi_channels; ++channel)
            channels.item(channel_label(bus, channel),
                          [=, this] { set_bus_and_midi_channel(slot, bus, channel); });
    }
}

void seqmenu::seq_edit(int slot)
{
    if (!m_perform.is_active(slot))
        m_perform.new_sequence(slot);
    sequence& pattern = *m_perform.get_sequence(slot);
    // A pattern that is already being edited gets no second editor; its raise flag is set instead.
    if (pattern.m_editing) {
        pattern.m_raise = true;
        return;
    }
    // A list keeps its elements in place when others come and go, so the address of an editor
    // identifies it when it closes.
    m_editors.emplace_back(pattern, m_perform, [this](const seqedit& closed) {
        m_editors.remove_if([&](const seqedit& editor) { return &editor == &closed; });
    });
}

void seqmenu::seq_cut(int slot)
{
    // A pattern with an open editor is not cut, since the editor was given a reference to it.
    if (!m_perform.is_active(slot) || m_perform.is_sequence_in_edit(slot))
        return;
    // The copy must come first, as it reads the pattern that is then deleted.
    seq_copy(slot);
    m_perform.delete_sequence(slot);
    redraw(slot);
}

void seqmenu::seq_copy(int slot)
{
    if (const sequence* pattern = m_perform.get_sequence(slot))
        m_clipboard = *pattern;
}

// Leaves a slot that already has a pattern as it is. Before the first copy the clipboard is a
// default-constructed sequence, and that is what gets pasted.
void seqmenu::seq_paste(int slot)
{
    if (!m_perform.is_active(slot))
        m_perform.new_sequence(slot, m_clipboard);
}

void seqmenu::seq_clear_perf(int slot)
{
    if (sequence* pattern = m_perform.get_sequence(slot)) {
        // Saves the triggers before they are cleared, so that the song editor's undo can bring
        // them back.
        m_perform.push_trigger_undo();
        m_perform.clear_sequence_triggers(slot);
        pattern->set_dirty();
    }
}

void seqmenu::set_bus_and_midi_channel(int slot, int bus, int channel)
{
    if (sequence* pattern = m_perform.get_sequence(slot)) {
        pattern->set_midi_bus(bus);
        pattern->set_midi_channel(channel);
    }
}
