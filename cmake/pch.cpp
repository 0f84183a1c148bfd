// The source of the precompiled header targets: the header is all they compile.
