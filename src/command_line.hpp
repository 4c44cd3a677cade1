#pragma once

/// Applies the options to the start-up globals, in the order given. False if they ask for help or
/// cannot be understood.
bool parse_command_line(int argc, char** argv);

void print_usage();
