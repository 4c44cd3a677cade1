/*
 * Keeps a view's picture in a pixmap and copies it to the window, with passing marks drawn on top.
 * redraw() only flags the picture as stale and queues an exposure, which calls paint() and then
 * paint_marks(). touch_up() and draw_marks() take a shorter way for small changes, as long as the
 * picture is up to date.
 */
#include "ui/common/canvas.hpp"

#include <gdkmm/colormap.h>
#include <gtkmm/style.h>

canvas::canvas(Gdk::EventMask events, exposure on_exposure) : m_on_exposure(on_exposure)
{
    // The X colours, in the order of `color`. By value, since the toolkit's "grey" is the web's
    // much darker one. The backdrop follows the theme, so it is looked up for each painting.
    constexpr std::array values{"#000000", "#FFFFFF", "#BEBEBE", "#7F7F7F", "#D3D3D3", "#FFA500"};
    // The palette's last colour, the backdrop, is filled in by on_expose_event().
    for (std::size_t i = 0; i < values.size(); ++i) {
        m_colors[i] = Gdk::Color{values[i]};
        get_default_colormap()->alloc_color(m_colors[i]);
    }
    add_events(events);
    set_double_buffered(false);
}

void canvas::redraw()
{
    m_stale = true;
    queue_draw();
}

void canvas::touch_up(rect area, const std::function<void(painter&)>& draw)
{
    // Nothing can be shown now, but the content has changed, so the next exposure must paint anew
    // instead of restoring the old picture.
    if (!is_up_to_date()) {
        m_stale = true;
        return;
    }
    painter picture{m_pixmap, m_gc, m_colors};
    draw(picture);
    window_painter().copy(m_pixmap, area, {area.x, area.y});
}

void canvas::draw_marks(rect old_area, const std::function<void(painter&)>& draw)
{
    if (!is_up_to_date())
        return;
    painter window = window_painter();
    window.copy(m_pixmap, old_area, {old_area.x, old_area.y});
    draw(window);
}

Glib::RefPtr<Gdk::Pixmap> canvas::make_image(long width, long height,
                                             const std::function<void(painter&)>& draw)
{
    // Needs a realized widget, since the window and m_gc exist only from on_realize() on.
    auto image =
        Gdk::Pixmap::create(get_window(), static_cast<int>(width), static_cast<int>(height));
    painter image_painter{image, m_gc, m_colors};
    draw(image_painter);
    return image;
}

void canvas::follow(Gtk::Adjustment& adjustment)
{
    adjustment.signal_value_changed().connect(sigc::mem_fun(*this, &canvas::redraw));
}

void canvas::set_pointer(Gdk::CursorType shape)
{
    if (m_pointer == shape)
        return;
    m_pointer = shape;
    get_window()->set_cursor(Gdk::Cursor{shape});
}

void canvas::on_realize()
{
    Gtk::DrawingArea::on_realize();
    m_gc = Gdk::GC::create(get_window());
    m_gc->set_exposures(false);  // Pixmaps are never obscured; the replies would only be noise.
}

void canvas::on_size_allocate(Gtk::Allocation& allocation)
{
    // Compared before the base class stores the new size. Afterwards the two would be equal, and a
    // pixmap of the old size would stay in use.
    if (allocation.get_width() != width() || allocation.get_height() != height())
        m_pixmap.reset();
    Gtk::DrawingArea::on_size_allocate(allocation);
}

void canvas::on_style_changed(const Glib::RefPtr<Gtk::Style>& previous)
{
    Gtk::DrawingArea::on_style_changed(previous);
    m_stale = true;
}

bool canvas::on_expose_event(GdkEventExpose* event)
{
    rect area{event->area.x, event->area.y, event->area.width, event->area.height};
    if (!is_up_to_date() || m_on_exposure == exposure::repaints) {
        if (!m_pixmap)
            m_pixmap = Gdk::Pixmap::create(get_window(), get_width(), get_height());
        m_colors.back() = get_style()->get_bg(Gtk::STATE_NORMAL);
        // Cleared before paint(), so that a redraw() requested during it is not lost, and before
        // draw_marks(), which does nothing while the picture is stale.
        m_stale = false;
        painter picture{m_pixmap, m_gc, m_colors};
        paint(picture);
        area = whole();  // The new picture may differ anywhere.
    }
    draw_marks(area, [this](painter& window) { paint_marks(window); });
    return true;
}
