// Linux calls the browser toolchain's C library lacks, put in front of every source of the
// browser build. A browser page's file system belongs to that page alone: no other program can
// take a name between the look and the rename below.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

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
