// The consumer's own platform/ProgramFolder.h: an installed header of Tolvar that finds it has
// reached for a generic name instead of its own tolvar/ path.
#error "the consumer's own platform/ProgramFolder.h was included"
