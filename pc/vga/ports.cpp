// Port dispatch: a handler per port, bound to its register group.
#include <array>

#include "pc/vga/ports.h"
#include "pc/vga/status.h"
#include "pc/vga/vga.h"

namespace pc {

namespace {

// A null member marks a direction the port lacks; In and Out test for it. The lambdas capture
// nothing, so they convert to plain function pointers and the table can be built at compile time.
struct PortHandler {
  uint8_t (*read)(Vga&, Dots) = nullptr;
  void (*write)(Vga&, uint8_t) = nullptr;
};

// 3DFh - 3C0h + 1 = 32 slots, ports without a handler included.
constexpr std::size_t PortCount = port::LastVgaPort - port::FirstVgaPort + 1;
using PortTable = std::array<PortHandler, PortCount>;

// Does no range check of its own, but as Ports is constexpr, a number outside the span stops the
// build. Binding a port twice keeps the later handler.
constexpr void Bind(PortTable& table, uint16_t number, PortHandler handler) {
  table[number - port::FirstVgaPort] = handler;
}

constexpr PortTable MakePortTable() {
  PortTable table{};
  Bind(table, port::AttributeIndexData,
       {[](Vga& vga, Dots) { return vga.attribute.ReadIndex(); },
        [](Vga& vga, uint8_t value) { vga.attribute.Write(value); }});
  Bind(table, port::AttributeDataRead, {[](Vga& vga, Dots) { return vga.attribute.ReadData(); }, nullptr});
  Bind(table, port::MiscOutputWrite, {nullptr, [](Vga& vga, uint8_t value) { vga.miscOutput = value; }});
  Bind(table, port::MiscOutputRead, {[](Vga& vga, Dots) { return vga.miscOutput; }, nullptr});
  Bind(table, port::SequencerIndex,
       {[](Vga& vga, Dots) { return vga.sequencer.ReadIndex(); },
        [](Vga& vga, uint8_t value) { vga.sequencer.WriteIndex(value); }});
  Bind(table, port::SequencerData,
       {[](Vga& vga, Dots) { return vga.sequencer.ReadData(); },
        [](Vga& vga, uint8_t value) { vga.sequencer.WriteData(value); }});
  Bind(table, port::DacPelMask,
       {[](Vga& vga, Dots) { return vga.dac.pelMask; }, [](Vga& vga, uint8_t value) { vga.dac.pelMask = value; }});
  // The two directions differ: a write sets the read index, while a read gives the state, 03h
  // after a write here and 00h after one to 3C8h.
  Bind(table, port::DacReadIndex,
       {[](Vga& vga, Dots) { return vga.dac.state; }, [](Vga& vga, uint8_t value) { vga.dac.SetReadIndex(value); }});
  Bind(table, port::DacWriteIndex,
       {[](Vga& vga, Dots) { return vga.dac.WriteIndex(); },
        [](Vga& vga, uint8_t value) { vga.dac.SetWriteIndex(value); }});
  // Reads have effects too: every third one moves the DAC's read index on, so an extra read shifts
  // the colours that follow.
  Bind(table, port::DacData,
       {[](Vga& vga, Dots) { return vga.dac.ReadData(); }, [](Vga& vga, uint8_t value) { vga.dac.WriteData(value); }});
  Bind(table, port::GraphicsIndex,
       {[](Vga& vga, Dots) { return vga.graphics.ReadIndex(); },
        [](Vga& vga, uint8_t value) { vga.graphics.WriteIndex(value); }});
  Bind(table, port::GraphicsData,
       {[](Vga& vga, Dots) { return vga.graphics.ReadData(); },
        [](Vga& vga, uint8_t value) { vga.graphics.WriteData(value); }});
  Bind(table, port::CrtcIndex,
       {[](Vga& vga, Dots) { return vga.crtc.ReadIndex(); },
        [](Vga& vga, uint8_t value) { vga.crtc.WriteIndex(value); }});
  Bind(table, port::CrtcData,
       {[](Vga& vga, Dots) { return vga.crtc.ReadData(); }, [](Vga& vga, uint8_t value) { vga.crtc.WriteData(value); }});
  // Reading Input Status #1 also puts the attribute flip-flop in its index state.
  Bind(table, port::InputStatus1,
       {[](Vga& vga, Dots now) {
          vga.attribute.ResetFlipFlop();
          // Of the handlers, only this one uses the time.
          return InputStatus1At(now);
        },
        nullptr});
  return table;
}

constexpr PortTable Ports = MakePortTable();

// Both bounds are tested before the difference serves as an index: 3D4h gives slot 20, a number
// outside the span gives null.
const PortHandler* HandlerFor(uint16_t number) {
  if (number < port::FirstVgaPort || number > port::LastVgaPort) {
    return nullptr;
  }
  return &Ports[number - port::FirstVgaPort];
}

}  // namespace

// FFh covers three cases: a port outside the span, a slot never bound, such as 3C3h, and a
// write-only port such as 3C2h.
uint8_t Vga::In(uint16_t number, Dots now) {
  const PortHandler* handler = HandlerFor(number);
  return handler && handler->read ? handler->read(*this, now) : 0xFF;
}

void Vga::Out(uint16_t number, uint8_t value) {
  const PortHandler* handler = HandlerFor(number);
  if (handler && handler->write) {
    handler->write(*this, value);
  }
}

}  // namespace pc
