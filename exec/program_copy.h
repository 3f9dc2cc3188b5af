// A private copy of a compiled line-local program for one thread: the matcher rewrites parts of a
// compiled expression while it searches (interval counts, loop jumps), so each thread searches
// expressions of its own. Tests: tests/exec/parallel_run_test.cpp.
#pragma once

namespace varn {

struct CommandBlock;

// Copies the tree below `top`: blocks, commands, branch targets, and every regular expression
// (its program bytes; the search plan and fold table are shared, so the plans must have been made
// before, see prepare_shared_program). Texts and y tables are shared. Only for a program that
// program_is_line_local accepts. Memory that cannot be had ends the run.
CommandBlock* copy_program(const CommandBlock& top);

// Releases a copy made by copy_program, leaving what it shares alone.
void release_program_copy(CommandBlock* copy);

// Makes, in the original program, everything that the commands would otherwise make at their
// first use (the search plan of each expression, the byte map of each y table), so that a run,
// and the copies of a parallel one, only read what they share. Called when a run starts. False
// when a plan could not be made (no memory): the program then runs on one thread, whose search
// makes it at its first use.
bool prepare_shared_program(CommandBlock& top);

}  // namespace varn
