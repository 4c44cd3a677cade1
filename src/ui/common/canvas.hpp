#pragma once

#include "ui/common/painter.hpp"

#include <functional>
#include <gdkmm/cursor.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/drawingarea.h>
#include <optional>

/// A widget that draws itself: the window, the colours and the back buffer that all views share.
///
/// A view paints its picture into the back buffer. Marks that follow the pointer or playback go on
/// the window only, and are erased by restoring the picture under them.
class canvas : public Gtk::DrawingArea {
public:
    /// Has the picture painted anew. Any number of calls before the next exposure cost one
    /// painting.
    virtual void redraw();

protected:
    /// What an exposure does if nobody has asked for a redraw.
    enum class exposure { restores, repaints };

    explicit canvas(Gdk::EventMask events = {}, exposure on_exposure = exposure::restores);

    virtual void paint(painter& picture) = 0;
    /// Puts the marks back after an exposure.
    virtual void paint_marks(painter& /*window*/) {}

    /// Paints over a part of the picture and shows that part. Like draw_marks(), this does nothing
    /// while the canvas is hidden or about to be painted anyway.
    void touch_up(rect area, const std::function<void(painter&)>& draw);
    /// Erases the marks in `old_area`, then draws new ones.
    void draw_marks(rect old_area, const std::function<void(painter&)>& draw);
    /// An off-screen image that fits this canvas's window.
    Glib::RefPtr<Gdk::Pixmap> make_image(long width, long height,
                                         const std::function<void(painter&)>& draw);

    /// Redraws whenever the adjustment scrolls.
    void follow(Gtk::Adjustment& adjustment);
    void set_pointer(Gdk::CursorType shape);

    long width() const { return get_width(); }
    long height() const { return get_height(); }
    rect whole() const { return {0, 0, width(), height()}; }
    rect column(long x) const { return {x, 0, 1, height()}; }

    void on_realize() override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
    void on_style_changed(const Glib::RefPtr<Gtk::Style>& previous) override;
    bool on_expose_event(GdkEventExpose* event) override;

private:
    painter window_painter() { return {get_window(), m_gc, m_colors}; }
    bool is_up_to_date() const { return m_pixmap && !m_stale && is_drawable(); }

    exposure m_on_exposure;
    palette m_colors;
    Glib::RefPtr<Gdk::GC> m_gc;
    Glib::RefPtr<Gdk::Pixmap> m_pixmap;
    bool m_stale = true;
    std::optional<Gdk::CursorType> m_pointer;
};
