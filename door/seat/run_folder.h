// The run folder, where each running door keeps its sysop socket: GATEPOST_RUN_DIR, else
// $XDG_RUNTIME_DIR/gatepost, else /tmp/gatepost-<uid>. Only its owner may use it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace gatepost {

// The folder for these values of the two variables (null: unset).
std::string RunFolderFrom(const char* runDir, const char* runtimeDir, uid_t uid);
// The folder for this process's environment.
std::string RunFolder();

// Makes the folder (mode 0700) when it is missing and checks it: a folder, not a link, owned
// by `uid`, writable by nobody else. Empty when it may be used, else why not.
std::string PrepareRunFolder(const std::string& folder, uid_t uid);
// The same checks without making it (the sysop's side); empty when it may be used.
std::string CheckRunFolder(const std::string& folder, uid_t uid);

// The socket's name for a node, and for a second door on that node.
std::string NodeSocketName(int node);
std::string NodeSocketName(int node, pid_t pid);
// The node of a socket's name, -1 for a name that is none of the two forms.
int NodeOfSocketName(const std::string& name);
// The process id in a socket's name, -1 for a name without one.
pid_t PidOfSocketName(const std::string& name);
// The names of the sockets in the folder, in node order.
std::vector<std::string> NodeSockets(const std::string& folder);

// Connects to a Unix stream socket without waiting on the door behind it: a door that is not
// accepting (stopped, or its sysop in the shell, its backlog full) fails at once with EAGAIN.
// The descriptor (close-on-exec, blocking) or -1 with errno set.
int ConnectSocket(const std::string& path);
// Whether a failed ConnectSocket's errno says that nobody listens there any more.
bool NobodyListens(int error);
// Removes the sockets of doors that are gone (nobody listens on them); a door that does not
// answer, or whose process named in the socket's name still runs, is left alone.
void SweepStaleSockets(const std::string& folder);
// Listens on this door's socket in the folder: the node's own name when no live door has it,
// else the name with this process's id. The descriptor (close-on-exec, non-blocking) with
// `path` set, or -1 with `why` set.
int ListenOnNodeSocket(const std::string& folder, int node, std::string& path, std::string& why);

}  // namespace gatepost
