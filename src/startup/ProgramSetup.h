#pragma once
// What the program sets up before its first window, in one place, so nothing depends on a
// static initialiser that a link may drop. The program's main() calls prepareProgram(); the test
// programs call the same pieces from their own main.
namespace quendra {

// Every migration step of the program, added to the database's list: the patients' tables and
// starting rows, the personal tracing's tables, the demonstration patient of a new installation
// (left out when `demonstrationPatient` is false: tests that count patients start from the
// reserved record alone) and the patient search's indexes. A subsystem's new step is added here. Safe to call
// again.
void registerMigrationSteps(bool demonstrationPatient = true);

// Every migration step, and the signal protection (which main() also calls first thing, before
// any thread exists). Call once at start, before the first window.
void prepareProgram();

// Tidying that needs the single-instance lock, so no other instance is writing: what a killed
// write left in the methods folder goes. Call once the lock is held and the database is open.
void tidyAfterStart();

}  // namespace quendra
