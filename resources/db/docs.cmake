# The database template CLEAR_BD.
target_sources(zhilmer-resgen PRIVATE db/DatabaseTemplate.cpp)
