#pragma once
// Signals the whole process handles the same way for its whole life, set once at start by the
// program and by every test program.
namespace quendra {

// A write to a socket or pipe whose other end has gone (a web server that hangs up, a download
// cut off at its cap) must fail with EPIPE, not end the program with SIGPIPE, before and after
// any scan. Call it first thing in main(), before anything starts a thread; safe to call again.
void protectFromBrokenPipes();

}  // namespace quendra
