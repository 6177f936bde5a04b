/*
 * PrepareWriteBack anchors the file at start-up and clears leftovers there; ReplaceDropFile later
 * writes through WriteFileSafely.
 */
#include "dropfiles/write_back.h"

#include "door/files.h"
#include "door/replace_file.h"

namespace gatepost {

void PrepareWriteBack(const std::string& path) {
  AnchorReplacedFile(path);
  RemoveLeftoverTemporaryFiles(FolderOf(path));
  RemoveLeftoversBeside(path);
}

void ReplaceDropFile(const std::string& path, const std::string& bytes) {
  WriteFileSafely(path, bytes);
}

}  // namespace gatepost
