/// @file
/// The caller line: the eight operations a door uses, over whatever line the board handed
/// over (a serial device with a modem, standard input/output, an inherited socket; telnet or
/// not). In local mode none of them is called; while no line is open they do nothing.
///
/// A lost carrier ends the call from inside CharsWaiting and WriteString: once start-up has
/// armed the carrier-lost event, the first of them to find the caller gone runs the exit
/// ("Carrier lost" for the sysop, DoorExit "N") and does not return. Routines built on them
/// (Display, GetInput, Delay, ShowFile ...) end the call the same way.
#pragma once

#include <string_view>

namespace gatepost {

/// Opens the line. port 1..4, irq 0 = the port's usual one, data bits, parity, speed 0 = keep
/// the line's settings, handshake 1 XON/XOFF, 2 RTS/CTS, 3 both. Returns 0 when the line is
/// open, else an error code. On a serial choice port 0 opens nothing and returns 0; standard
/// input/output and sockets ignore the port.
int OpenComm(int port, int irq, int dataBits, int parity, long speed, int handshake);
/// Gives the line back as it was before OpenComm; never hangs up. A line the board handed over
/// is only set aside until the next OpenComm or the end of the run.
void CloseComm();
/// Drops every byte received so far.
void FlushInput();
/// 1 when a received byte waits, else 0; latches the carrier-lost event when the line is gone.
int CharsWaiting();
/// The next received byte, 0 when none waits. Never waits.
int ReadChar();
/// Sends the bytes in order, waiting while flow control holds output back; when the line is
/// gone it stops and latches the carrier-lost event.
void WriteString(std::string_view text);
/// 1 when the line is open and its carrier is gone, else 0.
int CarrierAbsent();
/// 0 drops DTR (a modem hangs up), 1 raises it; no effect on a line without modem control.
void SetDtr(int on);

}  // namespace gatepost
