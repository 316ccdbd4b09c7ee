// The consumer's own exchange/JwwGaibu.h: an installed header of Tolvar that finds it has
// reached for a generic name instead of its own tolvar/ path.
#error "the consumer's own exchange/JwwGaibu.h was included"
