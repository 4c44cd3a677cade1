#include "base/globals.hpp"
#include "command_line.hpp"
#include "engine/perform.hpp"
#include "files/startup_files.hpp"
#include "midi/bus_log.hpp"
#include "ui/common/font.hpp"
#include "ui/main_window/mainwnd.hpp"

#include <cstdio>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // A log file, too, shows a device's trouble at once.
    reset_log_files();
    perform p;

    // Takes out the toolkit's own options but opens no display yet, so that the usage needs none.
    gtk_parse_args(&argc, &argv);

    // In this order, so that options override what is stored.
    read_configuration(p);
    if (!parse_command_line(argc, argv)) {
        print_usage();
        return 0;
    }

    const Gtk::Main toolkit{argc, argv, true};
    font bitmap_font;
    p_font_renderer = &bitmap_font;

    p.init();
    p.launch_input_thread();
    p.launch_output_thread();
    if (load_file)
        load_startup_song(p);

    mainwnd window{p};
    Gtk::Main::run();

    write_settings(p);
    return 0;
}
