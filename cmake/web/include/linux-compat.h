// Linux calls the browser toolchain's C library lacks or gets wrong, put in front of every
// source of the browser build. A browser page's file system belongs to that page alone: no
// other program can take a name between a look and a rename below.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
static inline int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath, unsigned flags) {
  struct stat taken;
  if ((flags & RENAME_NOREPLACE) && fstatat(newDir, newPath, &taken, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  return renameat(oldDir, oldPath, newDir, newPath);
}
#endif

// The browser toolchain's in-memory file system keeps a stale name behind when a rename
// replaces an existing file: once the new file is removed, the old one seems to be there
// again. The target goes first, then the rename; a page's files die with it as a whole, so
// the moment between the two is never seen.
static inline int hintcube_web_renameat(int oldDir, const char* oldPath, int newDir, const char* newPath) {
  struct stat target;
  if (fstatat(newDir, newPath, &target, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(target.st_mode) &&
      unlinkat(newDir, newPath, 0) != 0)
    return -1;
  return renameat(oldDir, oldPath, newDir, newPath);
}
static inline int hintcube_web_rename(const char* oldPath, const char* newPath) {
  return hintcube_web_renameat(AT_FDCWD, oldPath, AT_FDCWD, newPath);
}
#define renameat hintcube_web_renameat
#define rename hintcube_web_rename
