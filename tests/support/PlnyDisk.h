#pragma once

// A disk that fills up or turns read-only under a running program, without a mount: the
// test binary that links PlnyDisk.cpp (with its symbols exported) takes the C library's
// open, write, rename, unlink and mkdir calls, and those on files in one folder fail as
// the kernel fails them on a full or read-only file system. Every other file works.

#include <QString>

namespace plnydisk {

// The folder whose files the modes below affect (its subfolders too).
void sleduj(const QString &adresar);
// After `bajtu` more bytes written into the folder's files, every write fails with
// ENOSPC (a write that does not fit is cut short, as on a full disk); new files can still
// be created and renamed.
void zaplnPo(long long bajtu);
// Every change fails with EROFS: opening for writing, writing to files already open,
// creating, renaming and removing.
void jenProCteni();
// Space again, and writable.
void uvolni();
// How many calls failed since sleduj().
int selhanych();

} // namespace plnydisk
