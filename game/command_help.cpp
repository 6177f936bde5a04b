/*
 * Builds the two texts main hands to the toolkit through SetDoorHelp, one printed for --help and
 * one for --version.
 */
#include "command_help.h"

#include <gatepost/program.h>

#include "game_identity.h"

namespace lagoon {

std::string UsageText() {
  // Adjacent literals join into one string at compile time, each line ending in its own newline;
  // the scores-folder line must agree with the order DataFolder uses: GATEPOST_DATA first, then
  // the configuration file's folder.
  return "Usage: lagoon CONFIGURATION [WORD ...]   a call, as the board starts it\n"
         "       lagoon LOCAL                      a game at the console\n"
         "       lagoon --help | -h | --version\n"
         "\n"
         "The words after the configuration file say where the caller is:\n"
         "  STDIO            on standard input and output\n"
         "  SOCKET:n         on the socket the board left open as descriptor n\n"
         "  CONNECT:port     on a connection to the board's port on 127.0.0.1\n"
         "  CONNECT:path     on a connection to the board's Unix socket at path\n"
         "  TELNET           the line carries raw telnet (socat, inetd)\n"
         "  DROPFILE:path    the node's drop file, in place of line 1 below\n"
         "  UTF8, CP437      the characters the caller's terminal shows\n"
         "  /n, /%IRQ%       an IRQ number, kept for old configurations\n"
         "Without a line word the drop file names the line.\n"
         "\n"
         "The configuration file has four lines:\n"
         "  /home/bbs/node1/DOOR.SYS     the drop file the board writes\n"
         "  Lagoon Side BBS              the board's name\n"
         "  Jane                         the sysop's first name\n"
         "  Sysop                        the sysop's last name\n"
         "\n"
         "Scores go to the folder GATEPOST_DATA names, else beside the configuration file.\n"
         "Failures go to GATEPOST.ERR in the current folder and to the system log\n"
         "(journalctl -t lagoon), each with what to do where that is known.\n"
         "man lagoon tells the rest.\n";
}

std::string VersionText() {
  // The toolkit's version comes from GatepostVersion at run time, so the line reads "LAGOON QUIZ
  // 1.00 (lagoon), on Gatepost " followed by whatever that call returns, then the licence line.
  return std::string(kGameTitle) + " " + kGameVersion + " (lagoon), on Gatepost " +
         gatepost::GatepostVersion() + "\nMIT License: free to use, change and pass on.\n";
}

}  // namespace lagoon
