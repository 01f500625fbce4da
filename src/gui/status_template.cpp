#include "gui/status_template.hpp"

#include <array>

#include "support/version.hpp"

namespace pelmaridon {
namespace {

using Kind = Control::Kind;
using Alignment = Control::Alignment;

constexpr Alignment left = Alignment::left;
constexpr Alignment centred = Alignment::centred;
constexpr Alignment right = Alignment::right;
constexpr bool tab_stop = true;

constexpr Control group_box(const char* caption, Box box) {
  return {.kind = Kind::group_box, .caption = caption, .box = box};
}

constexpr Control label(const char* caption, Box box) {
  return {.kind = Kind::label, .caption = caption, .box = box};
}

constexpr Control edit_field(field::Id id, Box box, Alignment alignment,
                             bool in_tab_order = false) {
  return {.kind = Kind::edit_field,
          .id = id,
          .box = box,
          .alignment = alignment,
          .tab_stop = in_tab_order};
}

constexpr Control push_button(button::Id id, const char* caption, Box box) {
  return {.kind = Kind::push_button, .id = id, .caption = caption, .box = box, .tab_stop = true};
}

constexpr Control progress_bar(field::Id id, Box box) {
  return {.kind = Kind::progress_bar, .id = id, .box = box};
}

constexpr std::array controls{
    group_box("Time Parameters", {2, 2, 194, 141}),
    label("Gregorian date", {7, 14, 48, 8}),
    label("Julian date", {7, 29, 35, 8}),
    label("Elapsed time", {7, 43, 41, 8}),
    label("Timestep", {7, 58, 30, 8}),
    label("Minimum timestep", {7, 72, 57, 8}),
    label("at", {49, 86, 8, 8}),
    edit_field(field::minimum_step, {82, 70, 35, 12}, right),
    label("sec at", {119, 58, 19, 8}),
    edit_field(field::minimum_step_cell, {139, 70, 32, 12}, right),
    edit_field(field::julian_day, {82, 27, 35, 12}, right),
    edit_field(field::gregorian_date, {82, 12, 89, 12}, centred),
    edit_field(field::step, {82, 56, 35, 12}, right),
    label("Average timestep", {7, 101, 56, 8}),
    edit_field(field::average_step, {82, 99, 35, 12}, right),
    group_box("Meteorological Parameters", {198, 2, 162, 141}),
    label("# of timestep violations", {7, 129, 73, 8}),
    edit_field(field::violations, {82, 127, 35, 12}, right),
    label("Air temperature", {203, 15, 48, 8}),
    label("Dew point temperature", {203, 31, 72, 8}),
    label("Wind speed", {203, 46, 39, 8}),
    label("Wind direction", {203, 62, 46, 8}),
    label("Surface heat exchange", {203, 110, 75, 8}),
    label("Equilibrium temperature", {203, 94, 75, 8}),
    label("Cloud cover", {203, 78, 39, 8}),
    label("Solar radiation", {203, 126, 46, 8}),
    edit_field(field::air_temperature, {279, 13, 30, 12}, right),
    edit_field(field::dew_point, {279, 29, 30, 12}, right),
    edit_field(field::wind_direction, {279, 60, 30, 12}, right),
    edit_field(field::wind_speed, {279, 44, 30, 12}, right),
    edit_field(field::equilibrium_temperature, {279, 92, 30, 12}, right),
    edit_field(field::cloud_cover, {279, 76, 30, 12}, right),
    edit_field(field::heat_exchange, {279, 108, 30, 12}, right),
    edit_field(field::solar_radiation, {279, 124, 30, 12}, right),
    label("sec at", {119, 72, 19, 8}),
    edit_field(field::step_cell, {139, 56, 32, 12}, right),
    label("days", {119, 29, 16, 8}),
    edit_field(field::julian_hours, {139, 27, 32, 12}, right),
    label("hours", {173, 29, 18, 8}),
    edit_field(field::elapsed_days, {82, 41, 35, 12}, right),
    label("days", {119, 43, 16, 8}),
    edit_field(field::minimum_step_hours, {139, 84, 32, 12}, right),
    label("hours", {173, 43, 18, 8}),
    edit_field(field::minimum_step_day, {82, 84, 35, 12}, right),
    label("days", {119, 86, 16, 8}),
    edit_field(field::elapsed_hours, {139, 41, 32, 12}, right),
    label("hours", {173, 86, 18, 8}),
    label("sec", {119, 101, 12, 8}),
    label("deg C", {311, 15, 20, 8}),
    label("deg C", {311, 31, 20, 8}),
    label("m/s", {311, 46, 13, 8}),
    label("deg C", {311, 94, 20, 8}),
    label("W/m^2/deg C", {311, 110, 47, 8}),
    label("W/m^2", {311, 126, 25, 8}),
    group_box("Run Times", {362, 2, 84, 67}),
    label("Start", {367, 15, 16, 8}),
    label("Current", {367, 28, 24, 8}),
    edit_field(field::start_time, {395, 13, 33, 12}, right),
    label("End", {367, 41, 14, 8}),
    edit_field(field::current_time, {395, 26, 33, 12}, right),
    edit_field(field::end_time, {395, 39, 33, 12}, right),
    group_box("Water Surface", {362, 73, 139, 70}),
    label("Surface layer", {367, 88, 42, 8}),
    label("Water surface elevation", {367, 101, 76, 8}),
    label("Minimum deviation", {367, 114, 59, 8}),
    edit_field(field::minimum_deviation, {445, 112, 41, 12}, right),
    label("m", {488, 114, 8, 8}),
    edit_field(field::deviation_segment, {445, 125, 41, 12}, right),
    edit_field(field::surface_elevation, {445, 99, 41, 12}, right),
    label("m", {488, 101, 8, 8}),
    edit_field(field::surface_layer, {445, 86, 41, 12}, right),
    group_box("Inflow/Outflow", {2, 144, 499, 177}),
    label("Branch flow, m^3/s", {7, 160, 62, 8}),
    label("Branch temperature, deg C", {7, 173, 86, 8}),
    label("Distributed tributary flow, m^3/s", {7, 186, 100, 8}),
    label("Distributed tributary temperature, deg C", {7, 199, 124, 8}),
    label("Tributary flow, m^3/s", {7, 212, 67, 8}),
    edit_field(field::distributed_temperature, {137, 197, 360, 12}, left),
    edit_field(field::tributary_flow, {137, 210, 360, 12}, left),
    edit_field(field::distributed_flow, {137, 184, 360, 12}, left),
    edit_field(field::branch_temperature, {137, 171, 360, 12}, left),
    edit_field(field::branch_flow, {137, 158, 360, 12}, left),
    push_button(button::stop, "&Stop", {449, 22, 52, 14}),
    label("Outlet structure flow, m^3/s", {7, 290, 87, 8}),
    edit_field(field::outlet_flow, {137, 288, 360, 12}, left),
    edit_field(field::status, {7, 351, 238, 12}, centred),
    group_box("Status", {2, 340, 248, 28}),
    label("# of iterations", {7, 115, 44, 8}),
    edit_field(field::iterations, {82, 113, 35, 12}, right),
    label("at segment", {389, 127, 36, 8}),
    push_button(button::close, "&Close", {449, 54, 52, 14}),
    push_button(button::run, "&Run", {449, 6, 52, 14}),
    push_button(button::restart, "R&estart", {449, 38, 52, 14}),
    edit_field(field::violation_percent, {139, 127, 32, 12}, right, tab_stop),
    label("%", {173, 129, 8, 8}),
    label("=", {124, 129, 8, 8}),
    push_button(button::low, "&Low", {338, 351, 37, 13}),
    push_button(button::lowest, "&Lowest", {298, 351, 37, 13}),
    group_box("Priority", {252, 340, 249, 28}),
    push_button(button::high, "&High", {418, 351, 37, 13}),
    push_button(button::highest, "&Highest", {458, 351, 37, 13}),
    push_button(button::normal, "&Normal", {378, 351, 37, 13}),
    push_button(button::idle, "&Idle", {258, 351, 37, 13}),
    edit_field(field::cpu_minutes, {395, 52, 33, 12}, right, tab_stop),
    label("CPU", {367, 54, 16, 8}),
    label("radians", {311, 62, 24, 8}),
    label("0-10", {311, 78, 15, 8}),
    label("(k,i)", {173, 72, 12, 8}),
    label("(k,i)", {173, 58, 12, 8}),
    label("k", {488, 88, 8, 8}),
    label("i", {488, 127, 8, 8}),
    label("min", {430, 54, 12, 8}),
    edit_field(field::withdrawal_flow, {137, 301, 360, 12}, left),
    label("Withdrawal flow, m^3/s", {7, 303, 72, 8}),
    edit_field(field::gate_flow, {137, 249, 360, 12}, left),
    edit_field(field::spillway_flow, {137, 236, 360, 12}, left),
    label("Spillway flow, m^3/s", {7, 238, 65, 8}),
    label("Gate flow, m^3/s", {7, 251, 65, 8}),
    edit_field(field::pump_flow, {137, 262, 360, 12}, left),
    edit_field(field::pipe_flow, {137, 275, 360, 12}, left),
    label("Pump flow, m^3/s", {7, 264, 65, 8}),
    label("Pipe flow, m^3/s", {7, 277, 65, 8}),
    edit_field(field::run_directory, {71, 326, 426, 12}, left, tab_stop),
    label("Model run directory", {7, 328, 59, 8}),
    edit_field(field::tributary_temperature, {137, 223, 360, 12}, left, tab_stop),
    label("Tributary inflow temperature, deg C", {7, 225, 109, 8}),
    progress_bar(field::progress, {2, 371, 499, 12}),
};

}  // namespace

DialogTemplate status_template() {
  return {.id = status_window_id,
          .caption = "PELMARIDON " + std::string(version_label()) + " Run Status RXT",
          .box = {0, 0, 503, 386},
          .controls = controls};
}

}  // namespace pelmaridon
