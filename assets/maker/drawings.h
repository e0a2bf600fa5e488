#pragma once
// The apparatus drawings. Each paints one picture into a sketch of its
// frame's size; `state` picks the variant of kinds with several pictures.
#include <QImage>
#include <QPainter>
#include <QString>

#include "frames.h"

namespace ampelora::art {

using Drawer = void (*)(QPainter& p, const Frame& f, int state);

struct NamedImage {
    QString name;
    QImage image;
};

// Sources.
void draw_dry_cell(QPainter& p, const Frame& f, int state);
void draw_dry_battery_pack(QPainter& p, const Frame& f, int state);
void draw_storage_battery(QPainter& p, const Frame& f, int state);
void draw_storage_battery_pack(QPainter& p, const Frame& f, int state);
void draw_nine_volt_battery(QPainter& p, const Frame& f, int state);
void draw_power_supply(QPainter& p, const Frame& f, int state);

// Resistors.
void draw_resistor(QPainter& p, const Frame& f, int state);
void draw_rheostat(QPainter& p, const Frame& f, int state);
void draw_resistance_wire(QPainter& p, const Frame& f, int state);
void draw_resistance_box(QPainter& p, const Frame& f, int state);

// Meters. Pointer meters: state 0 voltmeter, 1 ammeter.
void draw_pointer_meter(QPainter& p, const Frame& f, int state);
void draw_galvanometer(QPainter& p, const Frame& f, int state);
// Digital meters: state 0 volt, 1 ampere, 2 ohm.
void draw_digital_meter(QPainter& p, const Frame& f, int state);

// Switches. SPST: state 0 open, 1 closed. SPDT: the pole position 0, 1, 2.
void draw_spst_switch(QPainter& p, const Frame& f, int state);
void draw_spdt_switch(QPainter& p, const Frame& f, int state);

// Outputs and the rest. Fuse: 0 intact, 1 blown. Relay: 0 released, 1 pulled in.
void draw_signal_lamp(QPainter& p, const Frame& f, int state);
void draw_bell(QPainter& p, const Frame& f, int state);
void draw_fuse(QPainter& p, const Frame& f, int state);
void draw_diode(QPainter& p, const Frame& f, int state);
void draw_relay(QPainter& p, const Frame& f, int state);

// The lamp's eleven brightness pictures, 27 x 46: 1 unlit, 2..10 glowing,
// 11 burnt out.
inline constexpr int kLampWidth = 27;
inline constexpr int kLampHeight = 46;
// `scale` device pixels per picture pixel.
QImage lamp_picture(int index, double scale = 1);
// The same before it is laid on white, for drawing it into other pictures.
QImage lamp_painting(int index, double scale = 1);

// Window pictures.
QImage resistance_box_panel(double scale = 1);  // 333 x 237
QImage about_picture(double scale = 1);         // 253 x 169
QImage warning_picture(double scale = 1);       // 245 x 321

// Paints a kind's picture scaled into `target` (the component box and the
// window pictures reuse the apparatus).
void paint_scaled(QPainter& p, int kind, int state, const QRectF& target);

}  // namespace ampelora::art
