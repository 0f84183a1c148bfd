// The graphics library's units join here as they are built.
