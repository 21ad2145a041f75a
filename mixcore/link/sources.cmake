target_sources(mixcore PRIVATE)
