/*
 * Holds the layout of the status window as a constant table of controls, and wraps it in a
 * template with a caption and a size. Small helpers, one for each kind of control, fill in the
 * members that the kind needs and leave the rest at their defaults. Dialog makes a state entry for
 * each control with an identifier, and the FLTK view looks up a widget for each entry, so both
 * must be built from this same layout.
 */
#include "gui/status_template.hpp"

#include <array>

#include "support/version.hpp"

namespace pelmaridon {
namespace {

using Kind = Control::Kind;
using Alignment = Control::Alignment;

// Short names that keep each row of the table on one line.
constexpr Alignment left = Alignment::left;
constexpr Alignment centred = Alignment::centred;
constexpr Alignment right = Alignment::right;
// Names the last argument of edit_field, which is false when left out. Fields without it refuse
// the focus when Tab offers it, but a click still gives it to them, so their text can be scrolled
// and copied.
constexpr bool tab_stop = true;

// The identifier stays `no_id`, so the dialog keeps no state for the frame. The box starts at the
// top of the caption, and the line itself is drawn half the text size lower, 6 pixels down.
constexpr Control group_box(const char* caption, Box box) {
  return {.kind = Kind::group_box, .caption = caption, .box = box};
}

// Labels never change and so have no identifier. The caption is held as a pointer, here and in the
// widget, so it must outlive the window, as a string literal does. The usual height of 8 units
// makes 14 pixels, enough for text of size 12.
constexpr Control label(const char* caption, Box box) {
  return {.kind = Kind::label, .caption = caption, .box = box};
}

// Fields and buttons share one map of widgets, so an identifier may occur only once in the table:
// of two widgets with the same one, only the later would be updated. The alignment holds while the
// text fits and the field lacks the focus; otherwise the text starts at the left.
constexpr Control edit_field(field::Id id, Box box, Alignment alignment,
                             bool in_tab_order = false) {
  return {.kind = Kind::edit_field,
          .id = id,
          .box = box,
          .alignment = alignment,
          .tab_stop = in_tab_order};
}

// A press reports the identifier: the widget carries it as its argument, wait_for_press returns
// it, and Dialog::press looks up the callback under it. The letter after "&" is the one used with
// Alt, so "R&estart" answers to Alt+E and leaves Alt+R to "&Run".
constexpr Control push_button(button::Id id, const char* caption, Box box) {
  return {.kind = Kind::push_button, .id = id, .caption = caption, .box = box, .tab_stop = true};
}

// Needs an identifier because its position changes during a run. The bar reads only the position
// from its state, which starts at 0, and ignores the text.
constexpr Control progress_bar(field::Id id, Box box) {
  return {.kind = Kind::progress_bar, .id = id, .box = box};
}

// Widgets join the window in this order, so moving a row changes the drawing and the Tab order. A
// group box draws just its outline and caption, so it may follow the controls inside it, as
// "Status" does. in_pixels doubles horizontal units and takes 7/4 of vertical ones, dropping the
// fraction: {82, 70, 35, 12} becomes {164, 122, 70, 21}. The array deduces its length, so a new
// row needs no count, but a new field stays blank until some code sets its text.
constexpr std::array controls{
    group_box("Time Parameters", {2, 2, 194, 139}),
    label("Gregorian date", {6, 15, 48, 8}),
    label("Julian date", {6, 30, 35, 8}),
    label("Elapsed time", {6, 44, 41, 8}),
    label("Timestep", {6, 58, 30, 8}),
    label("Minimum timestep", {7, 72, 57, 8}),
    label("at", {49, 87, 8, 8}),
    edit_field(field::minimum_step, {82, 70, 35, 12}, right),
    label("sec at", {118, 58, 20, 8}),
    edit_field(field::minimum_step_cell, {139, 70, 32, 12}, right),
    edit_field(field::julian_day, {82, 27, 35, 12}, right),
    edit_field(field::gregorian_date, {82, 12, 89, 12}, centred),
    edit_field(field::step, {82, 56, 35, 12}, right),
    label("Average timestep", {7, 100, 56, 8}),
    edit_field(field::average_step, {82, 99, 35, 12}, right),
    group_box("Meteorological Parameters", {197, 2, 163, 139}),
    label("# of timestep violations", {7, 129, 73, 8}),
    edit_field(field::violations, {82, 127, 35, 12}, right),
    label("Air temperature", {201, 15, 48, 8}),
    label("Dew point temperature", {201, 31, 72, 8}),
    label("Wind speed", {201, 46, 39, 8}),
    label("Wind direction", {201, 62, 46, 8}),
    label("Surface heat exchange", {201, 110, 75, 8}),
    label("Equilibrium temperature", {201, 95, 75, 8}),
    label("Cloud cover", {201, 79, 39, 8}),
    label("Solar radiation", {201, 126, 46, 8}),
    edit_field(field::air_temperature, {277, 13, 30, 12}, right),
    edit_field(field::dew_point, {277, 29, 30, 12}, right),
    edit_field(field::wind_direction, {277, 60, 30, 12}, right),
    edit_field(field::wind_speed, {277, 44, 30, 12}, right),
    edit_field(field::equilibrium_temperature, {277, 92, 30, 12}, right),
    edit_field(field::cloud_cover, {277, 76, 30, 12}, right),
    edit_field(field::heat_exchange, {277, 108, 30, 12}, right),
    edit_field(field::solar_radiation, {277, 124, 30, 12}, right),
    label("sec at", {118, 72, 20, 8}),
    edit_field(field::step_cell, {139, 56, 32, 12}, right),
    label("days", {118, 29, 16, 8}),
    edit_field(field::julian_hours, {139, 27, 32, 12}, right),
    label("hours", {173, 28, 18, 8}),
    edit_field(field::elapsed_days, {82, 41, 35, 12}, right),
    label("days", {118, 43, 16, 8}),
    edit_field(field::minimum_step_hours, {139, 84, 32, 12}, right),
    label("hours", {173, 43, 18, 8}),
    edit_field(field::minimum_step_day, {82, 84, 35, 12}, right),
    label("days", {118, 86, 16, 8}),
    edit_field(field::elapsed_hours, {139, 41, 32, 12}, right),
    label("hours", {173, 86, 18, 8}),
    label("sec", {118, 101, 12, 8}),
    label("deg C", {308, 15, 20, 8}),
    label("deg C", {308, 31, 20, 8}),
    label("m/s", {309, 47, 13, 8}),
    label("deg C", {309, 95, 20, 8}),
    label("W/m^2/deg C", {309, 110, 47, 8}),
    label("W/m^2", {309, 126, 25, 8}),
    group_box("Run Times", {362, 2, 84, 67}),
    label("Start", {365, 14, 16, 8}),
    label("Current", {365, 28, 24, 8}),
    edit_field(field::start_time, {397, 13, 33, 12}, right),
    label("End", {366, 41, 14, 8}),
    edit_field(field::current_time, {397, 26, 33, 12}, right),
    edit_field(field::end_time, {397, 39, 33, 12}, right),
    group_box("Water Surface", {362, 72, 139, 69}),
    label("Surface layer", {366, 88, 42, 8}),
    label("Water surface elevation", {366, 101, 76, 8}),
    label("Minimum deviation", {366, 114, 59, 8}),
    edit_field(field::minimum_deviation, {444, 112, 41, 12}, right),
    label("m", {488, 114, 8, 8}),
    edit_field(field::deviation_segment, {444, 125, 41, 12}, right),
    edit_field(field::surface_elevation, {444, 99, 41, 12}, right),
    label("m", {488, 100, 8, 8}),
    edit_field(field::surface_layer, {444, 86, 41, 12}, right),
    group_box("Inflow/Outflow", {2, 144, 498, 179}),
    label("Branch flow, m^3/s", {8, 158, 62, 8}),
    label("Branch temperature, deg C", {8, 171, 86, 8}),
    label("Distributed tributary flow, m^3/s", {8, 185, 100, 8}),
    label("Distributed tributary temperature, deg C", {8, 198, 124, 8}),
    label("Tributary flow, m^3/s", {8, 211, 67, 8}),
    edit_field(field::distributed_temperature, {135, 195, 365, 12}, left),
    edit_field(field::tributary_flow, {135, 208, 365, 12}, left),
    edit_field(field::distributed_flow, {135, 182, 365, 12}, left),
    edit_field(field::branch_temperature, {135, 169, 364, 12}, left),
    edit_field(field::branch_flow, {135, 156, 363, 12}, left),
    push_button(button::stop, "&Stop", {448, 22, 51, 14}),
    label("Outlet structure flow, m^3/s", {9, 296, 87, 8}),
    edit_field(field::outlet_flow, {135, 291, 365, 12}, left),
    edit_field(field::status, {2, 351, 240, 12}, centred),
    group_box("Status", {2, 340, 248, 27}),
    label("# of iterations", {7, 115, 44, 8}),
    edit_field(field::iterations, {82, 113, 35, 12}, right),
    label("at segment", {389, 126, 36, 8}),
    push_button(button::close, "&Close", {448, 55, 52, 14}),
    push_button(button::run, "&Run", {448, 5, 51, 15}),
    push_button(button::restart, "R&estart", {448, 39, 52, 14}),
    edit_field(field::violation_percent, {134, 127, 25, 12}, right, tab_stop),
    label("%", {161, 128, 8, 8}),
    label("=", {123, 129, 8, 8}),
    push_button(button::low, "&Low", {335, 352, 36, 13}),
    push_button(button::lowest, "&Lowest", {296, 352, 36, 13}),
    group_box("Priority", {254, 342, 246, 27}),
    push_button(button::high, "&High", {413, 352, 36, 13}),
    push_button(button::highest, "&Highest", {453, 351, 36, 13}),
    push_button(button::normal, "&Normal", {374, 352, 36, 13}),
    push_button(button::idle, "&Idle", {258, 352, 36, 13}),
    edit_field(field::cpu_minutes, {397, 51, 33, 12}, right, tab_stop),
    label("CPU", {366, 53, 16, 8}),
    label("radians", {309, 63, 24, 8}),
    label("0-10", {309, 79, 15, 8}),
    label("(k,i)", {173, 72, 12, 8}),
    label("(k,i)", {173, 58, 12, 8}),
    label("k", {489, 88, 8, 8}),
    label("i", {491, 127, 8, 8}),
    label("min", {432, 53, 12, 8}),
    edit_field(field::withdrawal_flow, {135, 305, 365, 12}, left),
    label("Withdrawal flow, m^3/s", {9, 308, 72, 8}),
    edit_field(field::gate_flow, {135, 249, 365, 12}, left),
    edit_field(field::spillway_flow, {135, 235, 365, 12}, left),
    label("Spillway flow, m^3/s", {8, 238, 65, 8}),
    label("Gate flow, m^3/s", {8, 251, 65, 8}),
    edit_field(field::pump_flow, {135, 261, 365, 12}, left),
    edit_field(field::pipe_flow, {135, 275, 365, 12}, left),
    label("Pump flow, m^3/s", {9, 266, 65, 8}),
    label("Pipe flow, m^3/s", {9, 281, 65, 8}),
    edit_field(field::run_directory, {62, 328, 438, 14}, left, tab_stop),
    label("Model run directory", {2, 329, 59, 8}),
    edit_field(field::tributary_temperature, {135, 221, 365, 12}, left, tab_stop),
    label("Tributary inflow temperature, deg C", {8, 224, 109, 8}),
    progress_bar(field::progress, {2, 369, 498, 14}),
};

}  // namespace

// The span only refers to `controls`, which lasts as long as the program, so returned templates
// stay valid; the caption is a string of their own. The identifier is the one under which
// RunControl registers the callback that opens the first run. The size comes to 1006 by 675
// pixels, and must be raised if a row reaches further: the progress bar ends at 369 + 14 = 383 of
// the 386 units.
DialogTemplate status_template() {
  return {.id = status_window_id,
          .caption = "PELMARIDON " + std::string(version_label()) + " Run Status RXT",
          .box = {0, 0, 503, 386},
          .controls = controls};
}

}  // namespace pelmaridon
