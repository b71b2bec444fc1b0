// The end of the program: Halt with an exit code, and the platform's run-time error
// (a clear message and a non-zero exit code) as the one fatal path.
#pragma once

#include <string>

// Run-time error codes (DOS conventions).
constexpr int kRunErrorFileNotFound = 2;
constexpr int kRunErrorDiskRead = 100;
constexpr int kRunErrorDiskWrite = 101;
constexpr int kRunErrorInvalidNumeric = 106;
constexpr int kRunErrorHeapOverflow = 203;

// End the program with the exit code: the backend is told (final screenshot, log),
// the window closes and the process exits.
[[noreturn]] void Halt(int exitCode);
// The line the console shows when the user closes the window: a program that ends its
// own way from a menu says the same thing when its window is closed. Empty (the default)
// ends the program without a word.
void SetCloseFarewell(const std::string& line);
const std::string& CloseFarewell();

// Make a write beyond the process's file size limit fail with an error that the caller
// reports, instead of the signal that would end the program in the middle of a save.
void IgnoreFileSizeLimitSignal();

// Report "Errore di esecuzione <code>: <message>" on the console and standard error,
// then end with exit code <code> (never 0).
[[noreturn]] void RunError(int code, const std::string& message);
