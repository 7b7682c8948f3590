# Finds the JNI headers and libjvm for the share bridge; JNI_FOUND says whether it can be built here.
find_package(Java 11 COMPONENTS Development QUIET)
if(Java_JAVAC_EXECUTABLE AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  # The JDK that owns javac, so headers, libjvm and the compiled stand-ins come from one release.
  file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" _qv_javac)
  cmake_path(GET _qv_javac PARENT_PATH _qv_java_bin)
  cmake_path(GET _qv_java_bin PARENT_PATH JAVA_HOME)
endif()
find_package(JNI COMPONENTS JVM QUIET)
