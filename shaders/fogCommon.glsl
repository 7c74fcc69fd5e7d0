// The cloudy fog's frame record (18 rows of four floats at binding 0) and
// the names its passes read it by.
layout(std140) uniform Buffer0 {
    vec4 rows[18];
} fog;

#define fogLight (fog.rows[0].xyz)
#define fogCoverage (fog.rows[0].w)
#define fogLightColour (fog.rows[1].rgb)
#define fogAmbient (fog.rows[2].rgb)
#define fogTime (fog.rows[4].w)
#define fogViewSpan (fog.rows[6])
#define fogDensity (fog.rows[7])
#define fogCurtain (fog.rows[8])
#define fogSteps (fog.rows[10].x)
#define fogFrame (fog.rows[10].y)
#define fogHistoryBlend (fog.rows[10].z)
#define fogOutput (fog.rows[12])
#define fogHiding (fog.rows[13])
#define fogSlowDrift (fog.rows[15].xyz)
#define fogCoverMelt (fog.rows[16])
#define fogCoverColour (fog.rows[17].rgb)
