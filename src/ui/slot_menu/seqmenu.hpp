#pragma once

#include "engine/perform.hpp"
#include "ui/common/menus.hpp"

#include <list>

class seqedit;

/// Gives a view of slots its right-click menu, with a clipboard of its own. The pattern editors
/// opened from the menu close with the view at the latest.
class seqmenu {
public:
    seqmenu(const seqmenu&) = delete;
    seqmenu& operator=(const seqmenu&) = delete;

protected:
    explicit seqmenu(perform& engine);
    virtual ~seqmenu();

    /// Draws one slot again, at once.
    virtual void redraw(int slot) = 0;
    void popup_menu(int slot);

    perform& m_perform;

private:
    void fill_menu(menu_builder menu, int slot);
    void fill_bus_menu(menu_builder menu, int slot);

    void seq_edit(int slot);
    void seq_cut(int slot);
    void seq_copy(int slot);
    void seq_paste(int slot);
    void seq_clear_perf(int slot);
    void set_bus_and_midi_channel(int slot, int bus, int channel);

    popup m_menu;
    sequence m_clipboard;
    std::list<seqedit> m_editors;
};
