#pragma once

#include <QByteArray>

class SingleInstance;

// A listening local socket at the path, made with plain system calls (for a forked child that must not
// use Qt); the descriptor, or -1.
int listenAt(const QByteArray& path);

// Leaves in the instance's folder what a crashed instance leaves: the lock of a process that is gone and
// a socket that nobody answers. True when both are there.
bool leaveCrashedInstance(const SingleInstance& instance);
